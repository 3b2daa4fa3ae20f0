/*
 * Keeps the provider in a function-local static, built on first use, and answers a default user
 * while it is empty.
 */
#include "TQLogCurrentUser.h"

namespace {

TQLogCurrentUser::Provider& provider()
{
    static TQLogCurrentUser::Provider p;
    return p;
}

} // namespace

void TQLogCurrentUser::install(Provider p)
{
    provider() = std::move(p);
}

TQLogCurrentUser TQLogCurrentUser::get()
{
    return provider() ? provider()() : TQLogCurrentUser();
}
