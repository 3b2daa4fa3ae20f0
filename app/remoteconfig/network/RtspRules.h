// The RTSP page's rules: its hint line, the rows a device shows, and what a
// Save says about the credentials. Only rows the operator can see are
// checked: with the credential rows hidden (login-reply byte 418 bit 0) a
// short stored password must not make the page unsavable.
#pragma once

#include "Editions.h"

#include <QString>

class RtspRules
{
public:
    struct Device
    {
        int deviceClass = 0;
        int variant = 0;           // login-reply byte 234
        int hybrid = 0;            // low nibble of byte 244
        bool noCredentials = false; // byte 418 bit 0
    };

    // The hint's text number; 0 for the built-in instruction line.
    static int hint(const Device& d, const Editions& e);

    static bool showsAuthentication(const Device& d);
    static bool showsCredentials(const Device& d);

    enum Refusal { Accepted = 0, EmptyUser = 1668, ShortPassword = 1669 };
    static Refusal check(const Device& d, const QString& user, const QString& password);
};
