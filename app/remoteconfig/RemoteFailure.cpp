/*
 * Turns a failed exchange into the sentence of the status line: reason() sorts the outcome by its
 * kind and, for an answered one, by its ack and the user's right, and text() puts the words for
 * that reason behind the action.
 */
#include "RemoteFailure.h"

#include <CXmlLanguage.h>

namespace RemoteFailure {

Reason reason(const TQRequestOutcome& outcome, bool parameterRight)
{
    switch (outcome.kind) {
    case TQRequestOutcome::TimedOut:
        return Reason::NoAnswer;
    case TQRequestOutcome::NotSent:
    case TQRequestOutcome::Lost:
        return Reason::ConnectionLost;
    case TQRequestOutcome::Answered:
        // An accepted answer that the page could not use has no reason the
        // device told.
        if (outcome.ack == 0)
            return Reason::Unknown;
        // Only a non-zero ack gets this far.
        return parameterRight ? Reason::Refused : Reason::NoRight;
    case TQRequestOutcome::None:
        break;
    }
    return Reason::Unknown;
}

QString text(const QString& action, const TQRequestOutcome& outcome, bool parameterRight)
{
    QString why;
    switch (reason(outcome, parameterRight)) {
    case Reason::NoAnswer: why = LoadStringFromID(4950); break;
    // The ack is filled into this text alone; the other reasons carry no code.
    case Reason::Refused: why = LoadStringFromID(4951).arg(outcome.ack); break;
    case Reason::NoRight: why = LoadStringFromID(4952); break;
    case Reason::ConnectionLost: why = LoadStringFromID(4953); break;
    case Reason::Unknown: why = LoadStringFromID(650); break;
    }
    return action + QLatin1Char(' ') + why;
}

} // namespace RemoteFailure
