// Marking board rows for one courier: a click on a cell toggles the row's
// IDCHECK ("U" unmarked, "C" marked), a click on the marking column's title
// marks or unmarks every row the board shows.
#include "client/frame/TfrmControleSaidaEnt.h"

namespace {

const QString kIdCheck = QStringLiteral("IDCHECK");
const QString kMarcado = QStringLiteral("C");
const QString kDesmarcado = QStringLiteral("U");

void poeMarca(platform::MemTable& quadro, const QString& marca)
{
    quadro.edit();
    quadro.setValue(kIdCheck, marca);
    quadro.post();
}

} // namespace

void TfrmControleSaidaEnt::dbgControlEntregaCellClick(const QModelIndex& index)
{
    // The clicked row becomes current first, as the grid does on the press.
    if (index.isValid() && dtsControlEntrega)
        dtsControlEntrega->setCurrentRow(index.row());
    if (!cdsConfigComanda->active() || cdsConfigComanda->isEmpty())
        return;

    if (cdsConfigComanda->asString(kIdCheck) == kDesmarcado) {
        poeMarca(*cdsConfigComanda, kMarcado);
        ++QtdMarcados;
    } else {
        poeMarca(*cdsConfigComanda, kDesmarcado);
        --QtdMarcados;
    }
    dbgControlEntrega->viewport()->update();
}

void TfrmControleSaidaEnt::dbgControlEntregaTitleClick(int column)
{
    if (!dtsControlEntrega || dtsControlEntrega->fieldOfColumn(column).compare(kIdCheck, Qt::CaseInsensitive) != 0)
        return;
    if (!cdsConfigComanda->active())
        return;

    // Both walks go over the rows the filter lets through. The grid and the
    // address labels hear once, at the end, not at every row.
    cdsConfigComanda->bulkEdit([this] {
        cdsConfigComanda->first();
        if (QtdMarcados <= 0) {
            while (!cdsConfigComanda->eof()) {
                poeMarca(*cdsConfigComanda, kMarcado);
                ++QtdMarcados;
                cdsConfigComanda->next();
            }
        } else {
            while (!cdsConfigComanda->eof()) {
                if (cdsConfigComanda->asString(kIdCheck) == kMarcado)
                    poeMarca(*cdsConfigComanda, kDesmarcado);
                cdsConfigComanda->next();
            }
            QtdMarcados = 0;
        }
        cdsConfigComanda->first();
    });
    dbgControlEntrega->viewport()->update();
}
