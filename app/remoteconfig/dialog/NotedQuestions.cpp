#include "NotedQuestions.h"

bool NotedQuestions::ask(const QString& text, const QString& title)
{
    note(text);
    return m_answering->ask(text, title);
}

void NotedQuestions::tell(const QString& text, const QString& title)
{
    note(text);
    m_answering->tell(text, title);
}

void NotedQuestions::note(const QString& text)
{
    ++m_count;
    // A box's lines are one line on the status line.
    m_last = text.simplified();
}
