/*
 * Packs and unpacks per-rule bit fields and derives from them what a rule offers and which rules
 * stay silent, with no state between calls.
 */
#include "AnalysisRules.h"

namespace AnalysisRules {

int ruleField(int bits, int rule, int width)
{
    return (bits >> (width * rule)) & ((1 << width) - 1);
}

int withRuleField(int bits, int rule, int value, int width)
{
    const int mask = (1 << width) - 1;
    // The value is cut to the field first, so it cannot spill into the next rule: bits 0x01, rule
    // 1, value 3, width 2 gives 0x0D.
    return (bits & ~(mask << (width * rule))) | ((value & mask) << (width * rule));
}

int withRuleBit(int mask, int rule, bool on)
{
    return on ? (mask | (1 << rule)) : (mask & ~(1 << rule));
}

Offered listsOffered(bool ruleOn, int type, bool fieldFollowsType)
{
    return {ruleOn, ruleOn && (!fieldFollowsType || type == 0)};
}

QVector<int> rulesThatCannotFire(bool analysisOn, int switches, int drawn)
{
    QVector<int> rules;
    if (!analysisOn)
        return rules;
    for (int r = 0; r < Rules; ++r)
        if ((switches >> r) & 1 && !((drawn >> r) & 1))
            rules.append(r);
    return rules;
}

} // namespace AnalysisRules
