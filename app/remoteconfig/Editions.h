// The application's edition flags the configuration pages and their rules
// ask about, read from the settings in one place. A value, so that the rules
// stay pure functions of what they are handed.
#pragma once

class TQAppSettings;

struct Editions
{
    bool tavol = false, juq = false, zyvcms = false, qj = false, brelvane = false;
    bool jorvek = false, pelma = false, bomrik = false, tivok = false, qelu = false;
    bool pekro = false, tosvark = false, telvora = false, mudrek = false, vantriks = false;
    bool zuq = false, trivel = false, fozmar = false, zubravenk = false, qixolaven = false;
    bool giru = false, koz = false, vupo = false, vyq = false;
    bool shared = false; // the flag most editions set

    // Without settings no edition is on.
    static Editions read(const TQAppSettings* settings);
};
