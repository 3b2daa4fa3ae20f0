// A decoded picture kept past its decoder's next call without a copy: the
// decoder's own buffer, which the decoder leaves alone while a hold on it
// lives (a hold may outlive the decoder). Holds are shared: the play
// instance's picture queue and the views that still have to upload the
// picture each keep one, and the buffer goes back to the decoder with the
// last of them, on whichever thread that is.
#pragma once

#include <memory>

class CHeldPicture {
public:
    virtual ~CHeldPicture() = default;
};

using CHeldPictureRef = std::shared_ptr<const CHeldPicture>;
