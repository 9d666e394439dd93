/*
 * Lets the reservation windows open searches they don't link to: a search registers a function,
 * and the choosing functions call it or show a message when there is none. The people search is
 * the exception, opened here directly. Giving up and having no picker look the same to the caller:
 * an empty result.
 */
#include "people/reservations/reservation_pickers.h"

#include "core/nodes/node_classes.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

EscolheVisitanteFn &visitante()
{
    // Built on the first call, so a registration made during static initialization finds it ready.
    static EscolheVisitanteFn escolhe;
    return escolhe;
}

EscolheImoveisFn &imoveis()
{
    static EscolheImoveisFn escolhe;
    return escolhe;
}

void avisaIndisponivel(const QString &modulo)
{
    fgMostraMensagem(QStringLiteral("O módulo de ") + modulo + QStringLiteral(" não está disponível neste programa."),
                     QStringLiteral("Atenção !!"), 1);
}

} // namespace

void fgRegistraEscolhaVisitante(EscolheVisitanteFn escolhe)
{
    visitante() = std::move(escolhe);
}

void fgRegistraEscolhaImoveis(EscolheImoveisFn escolhe)
{
    imoveis() = std::move(escolhe);
}

std::optional<InteressadoEscolhido> fgEscolheVisitante(QWidget *dono)
{
    if (!visitante()) {
        avisaIndisponivel(QStringLiteral("Consulta de Visitantes"));
        return std::nullopt;
    }
    // Runs a copy, so the function stays alive even if the registration is replaced while its
    // window is open.
    const EscolheVisitanteFn escolhe = visitante();
    return escolhe(dono);
}

std::vector<std::shared_ptr<clImovel>> fgEscolheImoveis(const PedidoEscolhaImoveis &pedido)
{
    if (!imoveis()) {
        avisaIndisponivel(QStringLiteral("Consulta de Imóveis"));
        return {};
    }
    const EscolheImoveisFn escolhe = imoveis();
    return escolhe(pedido);
}

std::optional<InteressadoEscolhido> fgEscolhePessoa(QWidget *dono, bool somenteCorretores)
{
    TFR_LOCPES picker(dono);
    picker.MostraPainelSelecao(true);
    if (somenteCorretores) {
        picker.DefineTitulo(QStringLiteral(" - Somente os corretores"));
        TCriteriosPessoas *c = picker.Criterios;
        // One pass leaves ckbFuncionario as the sole ticked box, whatever was ticked before.
        for (QCheckBox *ckb : {c->ckbInquilino, c->ckbProprietario, c->ckbFiador, c->ckbVistoriador, c->ckbAdvogado,
                               c->ckbCobrador, c->ckbFuncionario})
            ckb->setChecked(ckb == c->ckbFuncionario);
        c->grbFuncaoSistema->setEnabled(false);
        QPalette cinza = c->grbFuncaoSistema->palette();
        cinza.setColor(QPalette::WindowText, Qt::gray);
        c->grbFuncaoSistema->setPalette(cinza);
    }
    // Criteria are set before this call because it blocks until the window closes.
    if (picker.ShowModal() != mrOk)
        return std::nullopt;
    const auto enviados = picker.ListaEnviados();
    // Accepting without having sent anybody also counts as no choice, and protects the back()
    // below.
    if (enviados.empty())
        return std::nullopt;
    return InteressadoEscolhido{enviados.back()->PesIsn, enviados.back()->Nome};
}
