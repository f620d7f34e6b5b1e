#pragma once
// The screen's colours in one place; its style sheets are built from them.
#include <QColor>
#include <QString>

namespace ScreenColors {

inline const QColor kDestaque{204, 91, 44};            // frame, buttons, grid titles, title text
inline const QColor kDestaquePressionado{170, 70, 30}; // round row buttons while pressed
inline const QColor kDesabilitado{204, 204, 204};      // disabled action buttons
inline const QColor kFundoQuadro{216, 250, 192};       // the board's panel
inline const QColor kFundo{255, 255, 255};             // window shape, grid cells, payment panel
inline const QColor kTextoBotao{255, 255, 255};
inline const QColor kRodape{128, 128, 128}; // footer lblCodTela

// Board cells.
inline const QColor kSemSaida{255, 0, 0};         // order still in the store
inline const QColor kDespachado{0, 0, 255};       // order dispatched
inline const QColor kCelulaAtual{192, 192, 192};  // text of the current cell
inline const QColor kLinhaDaGrade{224, 224, 224}; // row line under each row
inline const QColor kTransparente{128, 128, 0};   // olive: transparent pixels of the check pictures
// The dispatcher's marks, beside the red and blue (never in their place).
inline const QColor kAtraso{230, 140, 0};       // stripe before a late order
inline const QColor kPedidoNovo{255, 246, 191}; // cells of an order not seen yet
inline const QColor kTextoAvisos{176, 84, 0};   // the line that counts them

// "rgb(r,g,b)" for a style sheet.
inline QString css(const QColor& cor)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(cor.red()).arg(cor.green()).arg(cor.blue());
}

} // namespace ScreenColors
