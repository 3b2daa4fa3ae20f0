// Drives a rules editor the way the page's mouse and buttons do, from a line
// of blank-separated steps: "p x,y" press, "m x,y" move, "r" release, "c n"
// the rule list on rule n (1-4), "x" Clear, "d" Delete. Any other word goes,
// with the word after it, to `more`, which returns its outcome. The rule
// acted on is the last chosen. Returns the or of every outcome.
#pragma once

#include <RuleEditor.h>

#include <QPoint>
#include <QStringList>

#include <functional>

using EditorStep = std::function<int(const QString& word, const QString& argument)>;

inline int runSteps(RuleEditor& e, const QString& steps, int* rule, const EditorStep& more = {})
{
    int outcome = 0;
    const QStringList words = steps.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        auto point = [&] {
            const QStringList xy = words[++i].split(',');
            return QPoint(xy[0].toInt(), xy[1].toInt());
        };
        if (w == "p")
            outcome |= e.press(point(), *rule);
        else if (w == "m")
            outcome |= e.move(point(), *rule);
        else if (w == "r")
            outcome |= e.release(*rule);
        else if (w == "c")
            e.chooseRule(*rule = words[++i].toInt() - 1);
        else if (w == "x")
            outcome |= e.clear(*rule);
        else if (w == "d")
            outcome |= e.removeSelected(*rule);
        else if (more)
            outcome |= more(w, words[++i]);
    }
    return outcome;
}
