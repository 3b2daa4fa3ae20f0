/*
 * Builds the hvcC record for H.265 from an Annex B key frame. BuildHvccRecord runs two stages over
 * one shared record: hvcc_parse_frame copies the parameter sets into arrays and merges the fields
 * it reads from them, then hvcc_write normalises those fields and serialises the result. The
 * parsers read syntax elements strictly in bitstream order, so even unused ones have to be skipped
 * at their exact width, or what follows is misread. On malformed data a parser returns early, and
 * the fields merged before that point stay.
 */
#include "hevc_config.h"

#include "avc_nal.h"
#include "get_bits.h"

#include <algorithm>

namespace {

enum { kVps = 32, kSps = 33, kPps = 34 };
// These limits are checked before a parsed count drives a loop or indexes an array, since an
// Exp-Golomb code can yield values up to 32 bits wide.
constexpr unsigned kMaxShortTermRefPicSets = 64;
constexpr unsigned kMaxLongTermRefPics = 32;
constexpr unsigned kMaxSubLayers = 7;
constexpr unsigned kMaxDeltaPocs = 32;
constexpr unsigned kMaxCpbCount = 32;

// RBSP of a unit: the 03 of every 00 00 03 after the 2-byte header removed.
std::vector<uint8_t> nal_unit_extract_rbsp(const uint8_t* nal, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size);
    size_t i = 0;
    for (; i < size && i < 2; ++i)
        out.push_back(nal[i]);
    int zeros = 0;
    for (; i < size; ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            // Starting the count over lets back-to-back escapes be dropped too: 00 00 03 00 00 03
            // 01 becomes 00 00 00 00 01.
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        out.push_back(nal[i]);
    }
    return out;
}

void nal_unit_parse_header(GetBitContext& gb)
{
    gb.skip_bits(1); // forbidden_zero_bit
    gb.skip_bits(6); // nal_unit_type
    gb.skip_bits(6); // nuh_layer_id
    gb.skip_bits(3); // nuh_temporal_id_plus1
}

void hvcc_update_ptl(HEVCDecoderConfigurationRecord& hvcc, const HVCCProfileTierLevel& ptl)
{
    hvcc.general_profile_space = ptl.profile_space;
    // A higher tier replaces the level even by a lower one, as levels of different tiers do not
    // compare; otherwise the higher level wins. With tier 0 and level 120 on record, a set of tier
    // 1 and level 93 leaves 93. The test has to come before the tier itself is raised below.
    if (hvcc.general_tier_flag < ptl.tier_flag)
        hvcc.general_level_idc = ptl.level_idc;
    else
        hvcc.general_level_idc = std::max(hvcc.general_level_idc, ptl.level_idc);
    hvcc.general_tier_flag = std::max(hvcc.general_tier_flag, ptl.tier_flag);
    hvcc.general_profile_idc = std::max(hvcc.general_profile_idc, ptl.profile_idc);
    // A flag survives only if every merged set carries it, so the record has to start with these
    // bits set for the result to mean anything.
    hvcc.general_profile_compatibility_flags &= ptl.profile_compatibility_flags;
    hvcc.general_constraint_indicator_flags &= ptl.constraint_indicator_flags;
}

void hvcc_parse_ptl(GetBitContext& gb, HEVCDecoderConfigurationRecord& hvcc,
                    unsigned max_sub_layers_minus1)
{
    HVCCProfileTierLevel ptl;
    ptl.profile_space = uint8_t(gb.get_bits(2));
    ptl.tier_flag = uint8_t(gb.get_bits(1));
    ptl.profile_idc = uint8_t(gb.get_bits(5));
    ptl.profile_compatibility_flags = gb.get_bits(32);
    ptl.constraint_indicator_flags = gb.get_bits64(48);
    ptl.level_idc = uint8_t(gb.get_bits(8));
    // Bits read past the end are zeros, and merging them would clear the flags that are ANDed.
    if (gb.overrun())
        return;
    hvcc_update_ptl(hvcc, ptl);

    // The present flags of the sub-layers come first and their data follows in the same order, so
    // the flags have to be remembered.
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (unsigned i = 0; i < max_sub_layers_minus1; ++i) {
        profilePresent[i] = gb.get_bit();
        levelPresent[i] = gb.get_bit();
    }
    // With sub-layers present, the flag pairs are padded to eight: for max_sub_layers_minus1 of 2,
    // two pairs are read and six skipped, 16 bits in all.
    if (max_sub_layers_minus1 > 0)
        for (unsigned i = max_sub_layers_minus1; i < 8; ++i)
            gb.skip_bits(2); // reserved_zero_2bits
    for (unsigned i = 0; i < max_sub_layers_minus1; ++i) {
        // 88 bits are the general set without its level: 2 + 1 + 5 + 32 + 48.
        if (profilePresent[i])
            gb.skip_bits(88); // profile space .. constraint flags of the sub-layer
        if (levelPresent[i])
            gb.skip_bits(8);
    }
}

void skip_sub_layer_hrd_parameters(GetBitContext& gb, unsigned cpb_cnt_minus1,
                                   bool sub_pic_hrd_params_present)
{
    for (unsigned i = 0; i <= cpb_cnt_minus1 && !gb.overrun(); ++i) {
        gb.get_ue_golomb_long(); // bit_rate_value_minus1
        gb.get_ue_golomb_long(); // cpb_size_value_minus1
        if (sub_pic_hrd_params_present) {
            gb.get_ue_golomb_long(); // cpb_size_du_value_minus1
            gb.get_ue_golomb_long(); // bit_rate_du_value_minus1
        }
        gb.skip_bits(1); // cbr_flag
    }
}

bool skip_hrd_parameters(GetBitContext& gb, bool cprms_present, unsigned max_sub_layers_minus1)
{
    bool nal = false, vcl = false, sub_pic = false;
    if (cprms_present) {
        nal = gb.get_bit();
        vcl = gb.get_bit();
        if (nal || vcl) {
            sub_pic = gb.get_bit();
            if (sub_pic)
                gb.skip_bits(19); // tick divisor, delay lengths, in-SEI flag
            gb.skip_bits(8);      // bit_rate_scale, cpb_size_scale
            if (sub_pic)
                gb.skip_bits(4); // cpb_size_du_scale
            gb.skip_bits(15);    // three delay lengths
        }
    }
    for (unsigned i = 0; i <= max_sub_layers_minus1; ++i) {
        // Absent flags take inferred values: a rate fixed in general is also fixed within the
        // sequence, so the second flag is read only when the first is clear. The low-delay flag is
        // coded only without a fixed rate, and cpb_cnt_minus1 stays 0 when low delay is set.
        const bool fixed_general = gb.get_bit();
        bool fixed_within_cvs = true;
        bool low_delay = false;
        unsigned cpb_cnt_minus1 = 0;
        if (!fixed_general)
            fixed_within_cvs = gb.get_bit();
        if (fixed_within_cvs)
            gb.get_ue_golomb_long(); // elemental_duration_in_tc_minus1
        else
            low_delay = gb.get_bit();
        if (!low_delay) {
            cpb_cnt_minus1 = gb.get_ue_golomb_long();
            if (cpb_cnt_minus1 >= kMaxCpbCount)
                return false;
        }
        if (nal)
            skip_sub_layer_hrd_parameters(gb, cpb_cnt_minus1, sub_pic);
        if (vcl)
            skip_sub_layer_hrd_parameters(gb, cpb_cnt_minus1, sub_pic);
        if (gb.overrun())
            return false;
    }
    return true;
}

void skip_timing_info(GetBitContext& gb)
{
    gb.skip_bits(32); // num_units_in_tick
    gb.skip_bits(32); // time_scale
    if (gb.get_bit()) // poc_proportional_to_timing_flag
        gb.get_ue_golomb_long();
}

void hvcc_parse_vui(GetBitContext& gb, HEVCDecoderConfigurationRecord& hvcc,
                    unsigned max_sub_layers_minus1)
{
    if (gb.get_bit()) {                // aspect_ratio_info_present_flag
        if (gb.get_bits(8) == 255)     // aspect_ratio_idc: extended SAR
            gb.skip_bits(32);
    }
    if (gb.get_bit())                  // overscan_info_present_flag
        gb.skip_bits(1);
    if (gb.get_bit()) {                // video_signal_type_present_flag
        gb.skip_bits(4);               // video_format, video_full_range_flag
        if (gb.get_bit())              // colour_description_present_flag
            gb.skip_bits(24);
    }
    if (gb.get_bit()) {                // chroma_loc_info_present_flag
        gb.get_ue_golomb_long();
        gb.get_ue_golomb_long();
    }
    gb.skip_bits(3); // neutral_chroma, field_seq, frame_field_info_present
    if (gb.get_bit()) {                // default_display_window_flag
        for (int i = 0; i < 4; ++i)
            gb.get_ue_golomb_long();
    }
    if (gb.get_bit()) {                // vui_timing_info_present_flag
        skip_timing_info(gb);
        // The HRD flag is coded only after timing info. A failed HRD parse ends the VUI, since the
        // position of what follows is then unknown.
        if (gb.get_bit() && !skip_hrd_parameters(gb, true, max_sub_layers_minus1))
            return;
    }
    if (gb.get_bit()) {                // bitstream_restriction_flag
        gb.skip_bits(3);
        const uint32_t idc = gb.get_ue_golomb_long();
        if (gb.overrun())
            return;
        // The smallest value over the parsed sequence parameter sets is kept, so the record
        // promises no more segmentation than the weakest of them offers.
        if (idc < hvcc.min_spatial_segmentation_idc)
            hvcc.min_spatial_segmentation_idc = uint16_t(idc);
        // max_bytes_per_pic_denom, max_bits_per_min_cu_denom, mv lengths
        for (int i = 0; i < 4; ++i)
            gb.get_ue_golomb_long();
    }
}

void skip_sub_layer_ordering_info(GetBitContext& gb)
{
    gb.get_ue_golomb_long(); // max_dec_pic_buffering_minus1
    gb.get_ue_golomb_long(); // max_num_reorder_pics
    gb.get_ue_golomb_long(); // max_latency_increase_plus1
}

void skip_scaling_list_data(GetBitContext& gb)
{
    // Size 3 has lists for matrixId 0 and 3 only, hence the step of 3. An explicit list holds 16
    // coefficients for size 0 and 64 for the larger ones: 1 << 6 is 64 for size 1, and 1 << 8 is
    // capped for size 2.
    for (int sizeId = 0; sizeId < 4; ++sizeId)
        for (int matrixId = 0; matrixId < 6; matrixId += (sizeId == 3) ? 3 : 1) {
            if (!gb.get_bit()) { // scaling_list_pred_mode_flag
                gb.get_ue_golomb_long();
            } else {
                const int coefNum = std::min(64, 1 << (4 + (sizeId << 1)));
                if (sizeId > 1)
                    gb.get_ue_golomb_long(); // scaling_list_dc_coef_minus8
                for (int i = 0; i < coefNum; ++i)
                    gb.get_ue_golomb_long(); // scaling_list_delta_coef
            }
            if (gb.overrun())
                return;
        }
}

bool parse_rps(GetBitContext& gb, unsigned idx, unsigned count, unsigned num_delta_pocs[])
{
    // Index 0 has no predecessor, so its flag is absent from the stream and must not be read.
    if (idx && gb.get_bit()) { // inter_ref_pic_set_prediction_flag
        // In an SPS the set is predicted from the one before it.
        if (idx >= count)
            return false;
        gb.skip_bits(1);         // delta_rps_sign
        gb.get_ue_golomb_long(); // abs_delta_rps_minus1
        num_delta_pocs[idx] = 0;
        // One pass per picture of the previous set plus one extra: after a set of 3, four
        // candidates are examined and up to 4 are kept. The count stored here is in turn needed to
        // read the next set, and as it can grow by one, the limit is checked again on return.
        for (unsigned i = 0; i <= num_delta_pocs[idx - 1]; ++i) {
            const bool used_by_curr_pic = gb.get_bit();
            bool use_delta = true;
            if (!used_by_curr_pic)
                use_delta = gb.get_bit();
            if (used_by_curr_pic || use_delta)
                ++num_delta_pocs[idx];
        }
    } else {
        const unsigned negative = gb.get_ue_golomb_long();
        const unsigned positive = gb.get_ue_golomb_long();
        // Both counts are tested singly first, as the sum of two large values could wrap.
        if (gb.overrun() || negative > kMaxDeltaPocs || positive > kMaxDeltaPocs ||
            negative + positive > kMaxDeltaPocs)
            return false;
        num_delta_pocs[idx] = negative + positive;
        for (unsigned i = 0; i < negative + positive; ++i) {
            gb.get_ue_golomb_long(); // delta_poc_minus1
            gb.skip_bits(1);         // used_by_curr_pic_flag
        }
    }
    return !gb.overrun() && num_delta_pocs[idx] <= kMaxDeltaPocs;
}

void hvcc_parse_vps(GetBitContext& gb, HEVCDecoderConfigurationRecord& hvcc)
{
    gb.skip_bits(12); // id, base layer flags, max_layers_minus1
    const unsigned max_sub_layers_minus1 = gb.get_bits(3);
    if (gb.overrun() || max_sub_layers_minus1 > kMaxSubLayers - 1)
        return;
    // The record keeps the highest layer count met in VPS and SPS units: a coded 2 raises a count
    // of 1 to 3.
    hvcc.numTemporalLayers = uint8_t(std::max<unsigned>(hvcc.numTemporalLayers, max_sub_layers_minus1 + 1));
    gb.skip_bits(17); // temporal_id_nesting_flag, reserved 0xffff
    hvcc_parse_ptl(gb, hvcc, max_sub_layers_minus1);
}

// Reads on to the VUI near the end for one value, min_spatial_segmentation_idc, which is why the
// elements in between are walked in such detail. Fields are stored as they are met, so an early
// return leaves those before it in the record.
void hvcc_parse_sps(GetBitContext& gb, HEVCDecoderConfigurationRecord& hvcc)
{
    gb.skip_bits(4); // sps_video_parameter_set_id
    const unsigned max_sub_layers_minus1 = gb.get_bits(3);
    if (gb.overrun() || max_sub_layers_minus1 > kMaxSubLayers - 1)
        return;
    hvcc.numTemporalLayers = uint8_t(std::max<unsigned>(hvcc.numTemporalLayers, max_sub_layers_minus1 + 1));
    hvcc.temporalIdNested = uint8_t(gb.get_bit());
    hvcc_parse_ptl(gb, hvcc, max_sub_layers_minus1);
    gb.get_ue_golomb_long(); // sps_seq_parameter_set_id
    const unsigned chroma_format_idc = gb.get_ue_golomb_long();
    // This also catches an overrun inside hvcc_parse_ptl, which reports nothing itself: the flag
    // stays set once raised.
    if (gb.overrun())
        return;
    hvcc.chromaFormat = uint8_t(chroma_format_idc & 3);
    if (chroma_format_idc == 3)
        gb.skip_bits(1); // separate_colour_plane_flag
    gb.get_ue_golomb_long(); // pic_width_in_luma_samples
    gb.get_ue_golomb_long(); // pic_height_in_luma_samples
    if (gb.get_bit()) {      // conformance_window_flag
        for (int i = 0; i < 4; ++i)
            gb.get_ue_golomb_long();
    }
    const unsigned luma = gb.get_ue_golomb_long();
    const unsigned chroma = gb.get_ue_golomb_long();
    if (gb.overrun())
        return;
    hvcc.bitDepthLumaMinus8 = uint8_t(luma & 7);
    hvcc.bitDepthChromaMinus8 = uint8_t(chroma & 7);
    const unsigned log2_max_pic_order_cnt_lsb_minus4 = gb.get_ue_golomb_long();
    if (gb.overrun() || log2_max_pic_order_cnt_lsb_minus4 > 12)
        return;
    const bool ordering_info_all = gb.get_bit();
    // With the flag clear, one entry is coded, for the highest sub-layer: at max_sub_layers_minus1
    // of 2 the loop runs for i = 2 alone, otherwise for 0, 1 and 2.
    for (unsigned i = ordering_info_all ? 0 : max_sub_layers_minus1; i <= max_sub_layers_minus1; ++i)
        skip_sub_layer_ordering_info(gb);
    for (int i = 0; i < 6; ++i) // block sizes and transform hierarchy depths
        gb.get_ue_golomb_long();
    // The short circuit matters: the second flag is in the stream only when the first is set.
    if (gb.get_bit() && gb.get_bit()) // scaling_list_enabled, sps_scaling_list_data_present
        skip_scaling_list_data(gb);
    gb.skip_bits(2); // amp_enabled_flag, sample_adaptive_offset_enabled_flag
    if (gb.get_bit()) { // pcm_enabled_flag
        gb.skip_bits(8); // pcm sample bit depths
        gb.get_ue_golomb_long();
        gb.get_ue_golomb_long();
        gb.skip_bits(1); // pcm_loop_filter_disabled_flag
    }
    const unsigned num_short_term_ref_pic_sets = gb.get_ue_golomb_long();
    if (gb.overrun() || num_short_term_ref_pic_sets > kMaxShortTermRefPicSets)
        return;
    // Carried from one set to the next, because parse_rps sizes a predicted set by the one before
    // it.
    unsigned num_delta_pocs[kMaxShortTermRefPicSets] = {};
    for (unsigned i = 0; i < num_short_term_ref_pic_sets; ++i)
        if (!parse_rps(gb, i, num_short_term_ref_pic_sets, num_delta_pocs))
            return;
    if (gb.get_bit()) { // long_term_ref_pics_present_flag
        const unsigned num_long_term_ref_pics_sps = gb.get_ue_golomb_long();
        if (gb.overrun() || num_long_term_ref_pics_sps >= kMaxLongTermRefPics)
            return;
        // An entry is the order-count bits plus one flag: with a coded 4 that is 4 + 4 + 1 = 9
        // bits.
        for (unsigned i = 0; i < num_long_term_ref_pics_sps; ++i)
            gb.skip_bits(log2_max_pic_order_cnt_lsb_minus4 + 4 + 1);
    }
    gb.skip_bits(2); // sps_temporal_mvp_enabled_flag, strong_intra_smoothing_enabled_flag
    if (gb.get_bit()) // vui_parameters_present_flag
        hvcc_parse_vui(gb, hvcc, max_sub_layers_minus1);
}

void hvcc_parse_pps(GetBitContext& gb, HEVCDecoderConfigurationRecord& hvcc)
{
    gb.get_ue_golomb_long(); // pps_pic_parameter_set_id
    gb.get_ue_golomb_long(); // pps_seq_parameter_set_id
    gb.skip_bits(7);         // dependent slices .. cabac_init_present_flag
    gb.get_ue_golomb_long(); // num_ref_idx_l0_default_active_minus1
    gb.get_ue_golomb_long(); // num_ref_idx_l1_default_active_minus1
    gb.get_ue_golomb_long(); // init_qp_minus26
    gb.skip_bits(2);         // constrained_intra_pred_flag, transform_skip_enabled_flag
    if (gb.get_bit())        // cu_qp_delta_enabled_flag
        gb.get_ue_golomb_long();
    gb.get_ue_golomb_long(); // pps_cb_qp_offset
    gb.get_ue_golomb_long(); // pps_cr_qp_offset
    gb.skip_bits(4);         // chroma offsets present, weighted pred, bipred, transquant bypass
    const bool tiles = gb.get_bit();
    const bool entropy_sync = gb.get_bit();
    if (gb.overrun())
        return;
    // The type is overwritten, so the last readable PPS decides. 0 stands for mixed or unknown, 1
    // for slices, 2 for tiles and 3 for wavefront rows.
    if (tiles && entropy_sync)
        hvcc.parallelismType = 0;
    else if (entropy_sync)
        hvcc.parallelismType = 3;
    else if (tiles)
        hvcc.parallelismType = 2;
    else
        hvcc.parallelismType = 1;
}

void hvcc_array_add_nal_unit(HEVCDecoderConfigurationRecord& hvcc, const uint8_t* nal, size_t size,
                             uint8_t type)
{
    // Units of one type share an array, and the arrays stand in the order in which their types
    // first appear; hvcc_write keeps that order.
    auto it = std::find_if(hvcc.arrays.begin(), hvcc.arrays.end(),
                           [type](const HVCCNALUnitArray& a) { return a.NAL_unit_type == type; });
    if (it == hvcc.arrays.end()) {
        hvcc.arrays.emplace_back();
        it = hvcc.arrays.end() - 1;
        it->NAL_unit_type = type;
        // 0 says that further units of this type may also be in the samples.
        it->array_completeness = 0;
    }
    // Copies the raw unit with its escapes, not the RBSP, since the record carries units as they
    // are in the stream.
    it->nalUnits.emplace_back(nal, nal + size);
}

} // namespace

void hvcc_parse_frame(const uint8_t* frame, size_t length, HEVCDecoderConfigurationRecord& hvcc)
{
    ForEachNalUnit(frame, length, [&](const uint8_t* nal, size_t size) {
        // Two bytes are the size of the unit header, and 0xFFFF is the largest length hvcc_write
        // can store.
        if (size < 2 || size > 0xFFFF)
            return;
        // First bytes of 0x40, 0x42 and 0x44 give 32, 33 and 34.
        const uint8_t type = (nal[0] >> 1) & 0x3F;
        if (type != kVps && type != kSps && type != kPps)
            return;
        // Filed before parsing, so a set whose parse stops early is still in the record.
        hvcc_array_add_nal_unit(hvcc, nal, size, type);
        const std::vector<uint8_t> rbsp = nal_unit_extract_rbsp(nal, size);
        GetBitContext gb(rbsp.data(), rbsp.size());
        nal_unit_parse_header(gb);
        if (type == kVps)
            hvcc_parse_vps(gb, hvcc);
        else if (type == kSps)
            hvcc_parse_sps(gb, hvcc);
        else
            hvcc_parse_pps(gb, hvcc);
    });
}

std::vector<uint8_t> hvcc_write(HEVCDecoderConfigurationRecord& hvcc)
{
    hvcc.configurationVersion = 1;
    // A value above 4096 counts as unknown and becomes 0; without a segmentation value the
    // parallelism type says nothing and is cleared too.
    if (hvcc.min_spatial_segmentation_idc > 4096)
        hvcc.min_spatial_segmentation_idc = 0;
    if (!hvcc.min_spatial_segmentation_idc)
        hvcc.parallelismType = 0;
    hvcc.avgFrameRate = 0;
    hvcc.constantFrameRate = 0;

    size_t vps = 0, sps = 0, pps = 0;
    for (const HVCCNALUnitArray& a : hvcc.arrays) {
        if (a.NAL_unit_type == kVps)
            vps += a.nalUnits.size();
        else if (a.NAL_unit_type == kSps)
            sps += a.nalUnits.size();
        else
            pps += a.nalUnits.size();
    }
    std::vector<uint8_t> out;
    // An empty result reports that a kind of set is missing or has too many units; hvcc has been
    // normalised by then.
    if (vps < 1 || vps > 16 || sps < 1 || sps > 32 || pps < 1 || pps > 256)
        return out;

    auto w8 = [&](uint32_t v) { out.push_back(uint8_t(v)); };
    auto wb16 = [&](uint32_t v) { w8(v >> 8); w8(v); };
    auto wb32 = [&](uint32_t v) { wb16(v >> 16); wb16(v); };
    // The fixed part is 23 bytes. An array adds 3 and a unit 2 plus its size, so a VPS of 24, an
    // SPS of 40 and a PPS of 7 bytes make 23 + 3 * 5 + 71 = 109.
    w8(hvcc.configurationVersion);
    w8(uint32_t(hvcc.general_profile_space) << 6 | uint32_t(hvcc.general_tier_flag) << 5 |
       hvcc.general_profile_idc);
    wb32(hvcc.general_profile_compatibility_flags);
    wb32(uint32_t(hvcc.general_constraint_indicator_flags >> 16));
    wb16(uint32_t(hvcc.general_constraint_indicator_flags));
    w8(hvcc.general_level_idc);
    wb16(0xF000u | hvcc.min_spatial_segmentation_idc);
    w8(0xFCu | hvcc.parallelismType);
    w8(0xFCu | hvcc.chromaFormat);
    w8(0xF8u | hvcc.bitDepthLumaMinus8);
    w8(0xF8u | hvcc.bitDepthChromaMinus8);
    wb16(hvcc.avgFrameRate);
    w8(uint32_t(hvcc.constantFrameRate) << 6 | uint32_t(hvcc.numTemporalLayers & 7) << 3 |
       uint32_t(hvcc.temporalIdNested & 1) << 2 | hvcc.lengthSizeMinusOne);
    w8(uint32_t(hvcc.arrays.size()));
    for (const HVCCNALUnitArray& a : hvcc.arrays) {
        w8(uint32_t(a.array_completeness) << 7 | (a.NAL_unit_type & 0x3F));
        wb16(uint32_t(a.nalUnits.size()));
        for (const std::vector<uint8_t>& n : a.nalUnits) {
            wb16(uint32_t(n.size()));
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    return out;
}

std::vector<uint8_t> BuildHvccRecord(const uint8_t* frame, size_t length)
{
    HEVCDecoderConfigurationRecord hvcc;
    hvcc_parse_frame(frame, length, hvcc);
    return hvcc_write(hvcc);
}
