// TQSeam: the one way a lower layer reaches a higher one, and the one way a
// test puts a fake in place.
//
// The layer that needs something declares a small interface: a class of
// virtual functions whose bodies say what happens while nothing else is
// added (nothing, the honest "no", or for a door whose real side lives in
// that same layer, such as the SDK adapter or the clock, the real thing).
// The layers above implement it, and the composition root (ClientStartup,
// app/client) adds each implementation once at start-up. The lower layer
// calls through TQSeam<Interface>:
//
//   // a seam that several subsystems fill: every part is called, in the
//   // order added; a later subsystem adds its part beside the others
//   TQSeam<TQDeviceSessionHooks>::each([&](TQDeviceSessionHooks& p) { p.SetDeviceOnLine(this); });
//
//   // a question that one of those parts answers: the first answer that
//   // is not empty, null or false
//   QMutex* lock = TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& p) { return p.recordScheduleMutex(); });
//
//   // a seam with one part (a door to the platform or the SDKs): the part
//   // added, else the interface's own behaviour; a second part is a wiring
//   // fault that stops the process at the first call
//   TQSeam<UrlOpener>::one().openUrl(url);
//
// Adding a part (ClientStartup::wire, or the test that needs it):
//
//   TQSeam<TQDeviceSessionHooks>::add(&recordingPart);   // lives as long as the program
//   TQSeam<TQDeviceHub>::add(hub, hub);                   // removed when the QObject hub dies
//   TQSeamPart<LiveAdapter> fake(&fakeAdapter);            // added here, removed at scope end
//
// Parts are not owned. Adding and removing take a lock and calls take a
// snapshot of the parts, so a part may be called from any thread; no lock is
// held while a part runs, and a part may add or remove parts.
//
// A new seam: put the interface in the lowest layer that calls it, beside
// its caller, named after what it asks (TQGroupTreeHooks, DevLiveViews), with
// bodies for while nothing is added; say in its comment whether it takes one
// part (one()) or any number (each()/first()). Never replace a part another
// subsystem added: add your own beside it.
//
// Lock order, for every part: the record-schedule manager's mutex
// (TQDeviceSessionHooks::recordScheduleMutex()) comes first; the
// local-recording worker's own mutex comes after it and is taken only by
// the worker, inside each of its operations, so no caller holds it when it
// calls the worker. The worker opens streams with the schedule mutex free,
// inside the device's call gate (TQDeviceCallGate), which a logout under
// the schedule mutex waits for: inside the gate the worker takes only its
// own mutex, never the schedule mutex. No lock is held while a question box waits for the
// operator; code that holds a lock never calls a function that takes it
// again (a part called with a lock held says so in its interface).
#pragma once

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tqseam_p {
// Stops the process: a seam that takes one part was given several.
[[noreturn]] void manyParts(const char* interfaceName);
} // namespace tqseam_p

template <class Interface>
class TQSeam
{
public:
    // Adds a part after the others (a part already added is not added
    // again). With a lifetime object, the part is removed when that object
    // is destroyed.
    static void add(Interface* part, QObject* lifetime = nullptr)
    {
        if (!part)
            return;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            auto next = std::make_shared<std::vector<Interface*>>(*state().parts);
            if (std::find(next->begin(), next->end(), part) != next->end())
                return;
            next->push_back(part);
            state().parts = std::move(next);
        }
        if (lifetime)
            QObject::connect(lifetime, &QObject::destroyed, [part] { remove(part); });
    }

    static void remove(Interface* part)
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto next = std::make_shared<std::vector<Interface*>>(*state().parts);
        next->erase(std::remove(next->begin(), next->end(), part), next->end());
        state().parts = std::move(next);
    }

    static bool isEmpty() { return snapshot()->empty(); }
    static int count() { return int(snapshot()->size()); }

    // Calls fn(part) for every part, in the order added.
    template <class Fn>
    static void each(Fn&& fn)
    {
        const auto parts = snapshot();
        for (Interface* part : *parts)
            fn(*part);
    }

    // Asks the parts in the order added until one answers with a value that
    // tests true; that value, else a value-initialised one.
    template <class Fn>
    static auto first(Fn&& ask) -> std::decay_t<decltype(ask(std::declval<Interface&>()))>
    {
        const auto parts = snapshot();
        for (Interface* part : *parts) {
            auto answer = ask(*part);
            if (answer)
                return answer;
        }
        return {};
    }

    // The one part; the interface's own behaviour while none is added.
    static Interface& one()
    {
        static_assert(!std::is_abstract_v<Interface>,
                      "a seam called through one() needs bodies for while nothing is added");
        const auto parts = snapshot();
        if (parts->size() > 1)
            tqseam_p::manyParts(typeid(Interface).name());
        if (!parts->empty())
            return *parts->front();
        static Interface standIn;
        return standIn;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::shared_ptr<const std::vector<Interface*>> parts = std::make_shared<std::vector<Interface*>>();
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static std::shared_ptr<const std::vector<Interface*>> snapshot()
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().parts;
    }
};

// A part added for the lifetime of this object: a test's fake, or a part
// that belongs to a scope.
template <class Interface>
class TQSeamPart
{
public:
    explicit TQSeamPart(Interface* part) : m_part(part) { TQSeam<Interface>::add(part); }
    ~TQSeamPart() { TQSeam<Interface>::remove(m_part); }
    TQSeamPart(const TQSeamPart&) = delete;
    TQSeamPart& operator=(const TQSeamPart&) = delete;

private:
    Interface* m_part;
};
