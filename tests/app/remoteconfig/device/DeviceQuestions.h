// Answers the password check and the question that guard a reboot or a
// disk format as the operator would.
#pragma once

#include <AnsweringQuestions.h>

// The session's password typed into the password check and OK (Cancel when
// password is null), then the question answered with Yes (0) or Cancel (1);
// any question past those is cancelled.
inline void answerPasswordThenQuestion(AnsweringQuestions& answers, const QString& password, int button)
{
    answers.yes = password.isNull() ? QVector<bool>{false} : QVector<bool>{true, button == 0};
    answers.otherwise = false;
}

// The text of the yes-or-no question asked after the password check; ""
// when none was.
inline QString questionAsked(const AnsweringQuestions& answers)
{
    for (const AnsweringQuestions::Question& q : answers.questions())
        if (q.kind == QLatin1String("ask"))
            return q.text;
    return QString();
}
