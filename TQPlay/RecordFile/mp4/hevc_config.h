// HEVCDecoderConfigurationRecord built from the VPS, SPS and PPS units of an
// Annex B key frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct HVCCNALUnitArray {
    uint8_t array_completeness = 0;
    uint8_t NAL_unit_type = 0;
    std::vector<std::vector<uint8_t>> nalUnits;
};

struct HVCCProfileTierLevel {
    uint8_t profile_space = 0;
    uint8_t tier_flag = 0;
    uint8_t profile_idc = 0;
    uint32_t profile_compatibility_flags = 0;
    uint64_t constraint_indicator_flags = 0;
    uint8_t level_idc = 0;
};

struct HEVCDecoderConfigurationRecord {
    uint8_t configurationVersion = 1;
    uint8_t general_profile_space = 0;
    uint8_t general_tier_flag = 0;
    uint8_t general_profile_idc = 0;
    uint32_t general_profile_compatibility_flags = 0xFFFFFFFFu;
    uint64_t general_constraint_indicator_flags = 0xFFFFFFFFFFFFull;
    uint8_t general_level_idc = 0;
    uint16_t min_spatial_segmentation_idc = 4097; // one above the largest valid value
    uint8_t parallelismType = 0;
    uint8_t chromaFormat = 0;
    uint8_t bitDepthLumaMinus8 = 0;
    uint8_t bitDepthChromaMinus8 = 0;
    uint16_t avgFrameRate = 0;
    uint8_t constantFrameRate = 0;
    uint8_t numTemporalLayers = 0;
    uint8_t temporalIdNested = 0;
    uint8_t lengthSizeMinusOne = 3;
    std::vector<HVCCNALUnitArray> arrays;
};

// Parses the parameter sets of the frame into the record (no bytes yet).
void hvcc_parse_frame(const uint8_t* frame, size_t length, HEVCDecoderConfigurationRecord& hvcc);

// The record's bytes (without the atom header); empty when the arrays do not
// hold 1 to 16 VPS, 1 to 32 SPS and 1 to 256 PPS.
std::vector<uint8_t> hvcc_write(HEVCDecoderConfigurationRecord& hvcc);

// Both steps: the hvcC payload for a key frame.
std::vector<uint8_t> BuildHvccRecord(const uint8_t* frame, size_t length);
