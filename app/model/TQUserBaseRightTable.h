// Gateway of the seven base-right columns of TUser.
#pragma once

#include "TQRightTable.h"

class TQUser;
class TQUserBaseRight;

class TQUserBaseRightTable : public TQRightTable
{
public:
    // A new record owned by the caller: all seven rights for a super user
    // (nothing read), else the user's columns; null when there is no row or
    // the statement fails.
    TQUserBaseRight* getUserBaseRight(TQUser* user);
    // Writes the user's flags and narrows its direct children, in one
    // transaction.
    bool setUserBaseRight(TQUser* user, TQUserBaseRight* right);
    // The same without the transaction frame.
    bool setUserBaseRight_internal(TQUser* user, TQUserBaseRight* right);
};
