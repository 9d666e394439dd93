#pragma once
// The 1line feed: one "imovel" element per selected property, with its tagged
// characteristic details and its photos, appended to the "imoveis" element of a copy of the
// model "xmlmodelo1line.xml" of the output folder and written as "dump.xml" in the work
// folder. The window "Atualização de dados para o 1line" sends it and, when asked, the
// photos the last generation wrote.

#include "portals/feeds/feed_window.h"

#include <QList>
#include <QString>

class QPlainTextEdit;
class QTreeWidget;
class GeradorFeed;
struct FeedElement;

struct ParametrosOneline
{
    QString modelo, erroModelo;   // "xmlmodelo1line.xml" of PRM_DES_DIR_OUT
    QString saida;                // "dump.xml" of the work folder
    bool siglaFilial = false;     // PR5_TIP_INC_SIG_FIL
};
ParametrosOneline fgParametrosOneline();

// The IMI_ISN of every photo the last generation wrote; kept until the program ends.
QList<int> fgFotosGeradasOneline();

// Adds "detalhes" to the property: one "item" per tagged descriptive the property has a
// value for, an item left unfilled being reused for the next tag. Errors reach the caller.
void InsereDetalhes(FeedElement *imovel, int imoIsn);

bool fgGeraFeedOneline(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosOneline &p, bool limpar);

class TfrmAtualizacao1line : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmAtualizacao1line(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    void EnviaArquivoFtp() override;
    // Adds a line to the memo and lets the window repaint.
    void AdicionaMensagem(const QString &linha);

    QCheckBox *ckbEnviarFotos = nullptr;
    QPlainTextEdit *memMsg = nullptr;

private:
    void EnviaFotos();
};
