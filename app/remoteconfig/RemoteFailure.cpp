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
        return parameterRight ? Reason::Refused : Reason::NoRight;
    case TQRequestOutcome::None:
        break;
    }
    return Reason::Unknown;
}

QString text(const QString& action, const TQRequestOutcome& outcome, bool parameterRight)
{
    switch (reason(outcome, parameterRight)) {
    case Reason::NoAnswer:
        return LoadStringFromID(4950).arg(action);
    case Reason::Refused:
        return LoadStringFromID(4951).arg(action).arg(outcome.ack);
    case Reason::NoRight:
        return LoadStringFromID(4952).arg(action);
    case Reason::ConnectionLost:
        return LoadStringFromID(4953).arg(action);
    case Reason::Unknown:
        break;
    }
    return action + QLatin1Char(' ') + LoadStringFromID(650);
}

} // namespace RemoteFailure
