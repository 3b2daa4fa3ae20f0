// The analysis rule pages' rules as pure functions of the record's masks and
// the operator's choice: the per-rule fields of a mask byte, which rule lists
// a rule offers, and which switched-on rules can never raise an alarm
// because nothing is drawn for them.
//
// A page keeps four rules per channel; rule r is bit r of the switch mask
// (byte 24), of the type mask (byte 25) and of the drawn rules, and owns
// `width` bits from bit width * r of its two-bit byte (direction, object
// kind) or one-bit byte (two-way).
#pragma once

#include <QVector>

namespace AnalysisRules {

constexpr int Rules = 4;

// Rule r's field of a byte of `width`-bit fields, and the byte with it set
// (other rules' fields kept).
int ruleField(int bits, int rule, int width = 2);
int withRuleField(int bits, int rule, int value, int width = 2);
// The mask with rule r's bit set or cleared.
int withRuleBit(int mask, int rule, bool on);

// The lists a rule offers: its type while it is on; its own field while it
// is on and, on pages where the field is for rules of type 0 only, of type 0.
struct Offered
{
    bool type = false;
    bool field = false;
};
Offered listsOffered(bool ruleOn, int type, bool fieldFollowsType);

// The rules switched on whose area or line is not drawn (bit r of drawn):
// on a channel whose analysis is on they never raise an alarm.
QVector<int> rulesThatCannotFire(bool analysisOn, int switches, int drawn);

} // namespace AnalysisRules
