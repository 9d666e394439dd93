#pragma once
// "Consulta de Reservas de Imóveis": the reservations found by kind of interested party and
// name, registration and validity periods, number, attendant and property. It opens with
// the logged-in user as the attendant, so a user first sees his own reservations. From the
// list reservations are created, edited, deleted and cancelled.

#include "core/forms/base_forms.h"

#include <QDateTime>
#include <memory>
#include <vector>

class MaskEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class clReserva;

// The statement both reservation windows read through: every TAB_RES column, the party's
// name as NOME and the attendant's as CORRETOR, one row per reservation; conditions are
// appended as " And ...".
QString fgSqlBaseReservas();

class TfrmConsultaReservas : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TfrmConsultaReservas(QWidget *owner = nullptr);
    ~TfrmConsultaReservas() override;

    // "&Filtros Gerais"
    RadioGroup *rdgTipoInteressado = nullptr;   // 0 "Todos", 1 "Pessoa cadastrada", 2 "Visitante"
    QLineEdit *edtNomeInteressado = nullptr;
    MaskEdit *medRegistroInicial = nullptr;
    MaskEdit *medRegistroFinal = nullptr;
    QCheckBox *ckbMostrarVencidas = nullptr;
    QGroupBox *grbDataValidade = nullptr;
    MaskEdit *medValidadeInicial = nullptr;
    MaskEdit *medValidadeFinal = nullptr;
    // "&Outros Filtros"
    QWidget *tsOutrosFiltros = nullptr;
    QLineEdit *edtNumReserva = nullptr;
    QLineEdit *edtAtendente = nullptr;          // the key in the property "Tag"
    QToolButton *spbPesquisaAtendente = nullptr;
    QToolButton *spbLimpaAtendente = nullptr;
    QLineEdit *edtImovel = nullptr;             // the key in the property "Tag"
    QToolButton *spbPesquisaImovel = nullptr;
    QToolButton *spbLimpaImovel = nullptr;

    // Result.
    QTreeWidget *lsvReservas = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QToolButton *BT_CNC = nullptr;
    QMenu *pmnuReservas = nullptr;
    QAction *pmniNovo = nullptr;
    QAction *pmniEditar = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmniCancelar = nullptr;
    QAction *pmniImprimir = nullptr;

    void DefineAtendente(int pesIsn, const QString &nome);
    // The property filter. `fixo`: set by the window that opened the search for that
    // property; the edit and its two buttons are disabled.
    void DefineImovel(int imoIsn, const QString &descricao, bool fixo = false);
    // The reservation of a list entry (the window owns it).
    clReserva *Reserva(const QTreeWidgetItem *item) const;
    clReserva *ReservaSelecionada() const;

    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_CNCClick();
    void spbPesquisaAtendenteClick();
    void spbPesquisaImovelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void LimpaLista();
    void rdgTipoInteressadoClick(int item);
    void ckbMostrarVencidasClick(bool marcado);
    // Opens the record window; true when the user confirmed it.
    bool AbreCadastro(int modo, int resIsn);

    std::vector<std::unique_ptr<clReserva>> m_reservas;
};
