/*
 * Sets up the property search window as a picker that offers only properties without an open
 * TAB_IMN record, with the status filters preset and locked.
 */
#include "admincontracts/editors/admin_property_picker.h"

#include "properties/search/property_search_window.h"

#include <QCheckBox>
#include <QGroupBox>

void fgPreparaPesquisaImoveisAdm(TFR_LOCIMO &picker)
{
    picker.ModoSelecao = true;
    picker.TituloRestricao = QStringLiteral(" - Restrito a imóveis disponíveis para o tipo de contrato em questão ");
    picker.DefineTitulo(picker.TituloRestricao);
    // A null IMN_DAT_FIM marks a record still open, so its property is excluded.
    picker.RestricaoConsulta = QStringLiteral(" IMO.IMO_ISN not in (Select IMO_ISN From TAB_IMN WHERE IMN_DAT_FIM IS NULL)");
    picker.MostraPainelSelecao(true);
    for (QCheckBox *c : {picker.ckbAlugado, picker.ckbVistoriaInicial, picker.ckbDevolvido, picker.ckbDisponivelAluguel,
                         picker.ckbParticipacao, picker.ckbSuspenso})
        if (c)
            c->setChecked(false);
    if (picker.ckbAvulso)
        picker.ckbAvulso->setChecked(true);
    // Locked so the user cannot change the preset filters.
    if (picker.grbSituacao)
        picker.grbSituacao->setEnabled(false);
}
