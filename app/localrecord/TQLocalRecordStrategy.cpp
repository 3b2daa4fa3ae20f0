/*
 * Creates a strategy with its default settings and takes channels off its list, one entry per
 * call.
 */
#include "TQLocalRecordStrategy.h"

TQLocalRecordStrategy::TQLocalRecordStrategy(QObject* parent)
    : QObject(parent)
{
}

void TQLocalRecordStrategy::removeChannel(TQGroupChannel* channel)
{
    channels.removeOne(channel);
}
