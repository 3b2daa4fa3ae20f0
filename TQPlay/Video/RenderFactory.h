// Where play instances get a renderer for a view handle. The view layer of the
// application (tqplay_qtview) installs the factory that draws into its
// widgets; without one, instances get a CHeadlessRender.
#pragma once

class CBaseRender;

using TQRenderFactory = CBaseRender* (*)(void* view);

// Installs the factory for renderers made from now on; null restores the
// default. Renderers already made are kept.
void TQSetRenderFactory(TQRenderFactory factory);

// A new renderer for view from the installed factory; null when it cannot be
// made.
CBaseRender* TQCreateRender(void* view);
