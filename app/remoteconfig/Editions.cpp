/*
 * Copies the edition flags out of the application settings into a plain value. Later changes to
 * the settings do not reach a copy already taken, so whoever needs the present state reads again.
 * A flag added to the struct stays false until it also gets its line here.
 */
#include "Editions.h"

#include <TQAppSettings.h>

Editions Editions::read(const TQAppSettings* s)
{
    Editions e;
    // Null settings are allowed and give the defaults, with every flag off.
    if (!s)
        return e;
    e.tavol = s->bool_support_company_Tavol;
    e.juq = s->bool_support_company_JUQ;
    e.zyvcms = s->bool_support_company_ZYVCMS;
    e.qj = s->bool_support_company_QJ;
    e.brelvane = s->bool_support_company_Brelvane;
    e.jorvek = s->bool_support_company_Jorvek;
    e.pelma = s->bool_support_company_PELMA;
    e.bomrik = s->bool_support_company_BOMRIK;
    e.vyq = s->bool_support_company_VYQ;
    e.tivok = s->bool_support_company_Tivok;
    e.qelu = s->bool_support_company_Qelu;
    e.pekro = s->bool_support_company_pekro;
    e.tosvark = s->bool_support_company_TosVark;
    e.telvora = s->bool_support_company_Telvora;
    e.mudrek = s->bool_support_company_MUDREK;
    e.vantriks = s->bool_support_company_VANTRIKS;
    e.zuq = s->bool_support_company_ZUQ;
    e.trivel = s->bool_support_company_TRIVEL;
    e.fozmar = s->bool_support_company_FOZMAR;
    e.zubravenk = s->bool_support_company_ZUBRAVENK;
    e.qixolaven = s->bool_support_company_QIXOLAVEN;
    e.giru = s->bool_support_company_GIRU;
    e.koz = s->bool_support_company_KOZ;
    e.vupo = s->bool_support_company_VUPO;
    // The one flag whose name differs from its source: shared is the settings' neutral flag.
    e.shared = s->bool_support_company_neutral;
    return e;
}
