#pragma once
// The screen's built-in pictures, drawn at run time so the module ships no
// image files. Need a QGuiApplication.
#include "client/base/ScreenColors.h"

#include <QColor>
#include <QPixmap>

namespace Pictures {

// Olive marks the transparent pixels of the check bitmaps, as the grid's
// drawing expects.
inline QColor corTransparente()
{
    return ScreenColors::kTransparente;
}

QPixmap logoPadrao(); // store logo shown until DSLOGOTELA names one
QPixmap logoLumio();  // edition logos
QPixmap logoVendro();
QPixmap check();     // 16 × 16, olive background
QPixmap uncheck();   // 16 × 16, olive background
QPixmap sair();      // exit button
QPixmap setaCima();  // sbtVolta
QPixmap setaBaixo(); // sbtFrente

} // namespace Pictures
