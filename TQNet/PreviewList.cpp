/*
 * Clients asking for the same stream identity share one stream, which lives from the first
 * successful Join to the last Leave. The list and both counters change under the mutex, while
 * Leave waits for callbacks and for the task outside it. Leave deletes the client, so each one is
 * passed to it once.
 */
#include "PreviewList.h"

#include "DevPreview.h"

DevConnection::PreviewClient* DevConnection::PreviewList::Join(const TQNetPreviewParam* param, bool& joined)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    DevPreview* stream = nullptr;
    for (DevPreview* s : m_streams)
        if (s->IsSameStream(param)) {
            stream = s;
            break;
        }
    joined = stream != nullptr;
    if (!joined) {
        stream = new DevPreview(m_conn);
        m_streams.push_back(stream);
    }
    PreviewClient* client = stream->Start(param);
    if (!client) {
        // The pool could not run the stream's task.
        if (!joined) {
            m_streams.pop_back();
            delete stream;
        }
        return nullptr;
    }
    ++m_clients;
    return client;
}

void DevConnection::PreviewList::Leave(PreviewClient* client)
{
    DevPreview* stream = client->stream;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        stream->Detach(client);
        // Keeps the stream alive for everyone still in WaitIdle. With two clients leaving at once,
        // the first to return takes the count from 2 to 1 and leaves the stream alone; the second
        // reaches 0 and may end it.
        ++stream->m_leaving;
        if (m_clients)
            --m_clients;
    }
    stream->WaitIdle(client);
    delete client;
    DevPreview* ended = nullptr;
    {
        // The last to leave ends the stream, unless someone joined meanwhile.
        tq_lock_guard<tq_mutex> lock(m_mutex);
        if (--stream->m_leaving == 0 && !stream->HasClients()) {
            stream->RequestStop();
            // Unlisted under the same lock as the check, so no Join can pick up a stream that is
            // ending.
            m_streams.remove(stream);
            ended = stream;
        }
    }
    // The task may need the connection task (the UDP open) to finish.
    if (ended) {
        ended->WaitEnded();
        delete ended;
    }
}

void DevConnection::PreviewList::StopAll()
{
    std::list<DevPreview*> streams;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        streams.swap(m_streams);
        m_clients = 0;
    }
    for (DevPreview* s : streams)
        s->ForceStop();
    for (DevPreview* s : streams)
        delete s;
}

void DevConnection::PreviewList::SessionLost()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    for (DevPreview* s : m_streams)
        s->DevStopPreview();
}

size_t DevConnection::PreviewList::StreamCount()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_streams.size();
}

uint32_t DevConnection::PreviewList::ClientCount()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_clients;
}
