#pragma once
// "Configurações": the synchroniser's settings, the one row of TAB_ZRV. Page "Sistema"
// shows the last update and the five module switches, each with the name of its file;
// page "Financeiro" the date windows of payables, receivables and result-centre movements.
// "Salvar" and "Fechar" both save the row (creating it on an empty table) and close the
// window; a save that fails keeps the window open with the error, so the user can correct
// the values or leave by the window's close box.
//
// The window edits a copy of the row: every change goes to the copy at once (as the
// data-aware controls of the system did) and reaches the database only on saving.

#include "platform/ui/mdi_child.h"
#include <QHash>
#include <QVariant>
#include <QWidget>

class MaskEdit;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfrmConfiguracoes : public MdiChildWindow
{
    Q_OBJECT

public:
    explicit TfrmConfiguracoes(QWidget *parent = nullptr);
    ~TfrmConfiguracoes() override;

public Q_SLOTS:
    // Reads the row again, unless the window holds changes not yet saved.
    void FormActivate() override;
    // The handler of both "Salvar" and "Fechar": saves the row, then closes the window.
    void xpbtFecharClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct LinhaModulo
    {
        QCheckBox *caixa = nullptr;
        QLabel *rotulo = nullptr;       // "Nome do arquivo:"
        QLineEdit *nome = nullptr;
        QLabel *extensao = nullptr;     // ".csv"
        QString colunaChave;
        QString colunaNome;
    };
    struct CampoData
    {
        MaskEdit *edit = nullptr;
        QString coluna;
        bool digitado = false;          // typed since the value was last taken
    };

    void criaModulo(QWidget *pai, QGridLayout *grade, int linha, const char *caixa, const QString &texto,
                    const char *edit, const char *coluna, const char *colunaNome);
    MaskEdit *criaCampoData(QWidget *pai, const char *nome, const char *coluna);
    void mostraNomeArquivo(const LinhaModulo &m, bool visivel);
    void mostraLinha();
    void mostraData(CampoData &c);
    // Takes the typed text of a date field into the row (the field's set-text rule); false
    // when the text was no date (the field then keeps its value).
    bool aceitaData(CampoData &c);
    bool aceitaDatas();
    bool gravaLinha();

    QTabWidget *pgcConfiguracoes = nullptr;
    MaskEdit *medDataUltAtu = nullptr;
    QLineEdit *medHoraUltAtu = nullptr;
    QList<LinhaModulo> m_modulos;
    QList<CampoData> m_datas;
    QPushButton *xpbtSalvar = nullptr;
    QPushButton *xpbtFechar = nullptr;

    QHash<QString, QVariant> m_linha;   // the row's values as edited, by column
    bool m_temLinha = false;
    int m_isn = 0;
    bool m_alterada = false;            // changes not yet saved
};

// Registers the window as the main window's "Configurações" (called at start).
void fgRegistraJanelaConfiguracoes();
