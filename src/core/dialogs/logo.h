#pragma once
// The agency's logo on report pages: the small or medium logo file named in the
// parameters, or the picture kept in TAB_PRM when no file is named.

#include <QImage>

// A picture element of a report page with its two sizing switches.
struct ImagemRelatorio
{
    QImage picture;
    bool autoSize = true;
    bool stretch = true;
};

// Loads the logo into the image: the picture of PRM_IMG_LOG when no small-logo file is
// named; otherwise, for kind 0 the small-logo file and for kind 1 the medium-logo file
// (the PRM_IMG_LOG picture when no medium file is named), with automatic sizing and
// stretching switched off. An error is logged and leaves the picture as it was. Then the
// report preview window, when one is open, gets its adjustments.
void fgCarregaLogomarca(ImagemRelatorio &imagem, int tipo);
