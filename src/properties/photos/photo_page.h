#pragma once
// The photos page of the property assistant ("Imagens do imóvel"): the list of the
// property's photos with their buttons and pop-up menu, the picture with "Expandir" and
// "Em tamanho original", and the photo's observation. A photo's file and row are written
// at once when it is added, changed or deleted.

#include "properties/photos/photos.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class CaixaImagem;
class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmparametrosdaImagemImovel;
class TImagemImovel;
class TrelImgImovel;

class TPaginaImagensImovel : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaImagensImovel(QWidget *parent = nullptr);
    ~TPaginaImagensImovel() override;

    // The images folder as the parameters give it (PRM_DES_DIR_IMG).
    QString DiretorioImagens;
    int IsnImovel = 0;

    QTreeWidget *LsvListaImagens = nullptr;
    QToolButton *BT_NOV = nullptr;
    QToolButton *BT_EDT = nullptr;
    QToolButton *BT_EXC = nullptr;
    QToolButton *BT_IMP = nullptr;
    QMenu *pmnImagens = nullptr;
    QAction *pmniNovo = nullptr;
    QAction *pmniEditar = nullptr;
    QAction *pmniExcluir = nullptr;
    QTabWidget *pgcImagem = nullptr;
    CaixaImagem *imgImovel = nullptr;
    QCheckBox *ckbExpandir = nullptr;
    QPushButton *btnTamanhoOriginal = nullptr;
    QPlainTextEdit *memObsImagem = nullptr;

    // Runs the photo dialog; true when confirmed. Tests replace it.
    std::function<bool(TFrmparametrosdaImagemImovel &)> ExecutaDialogo;
    // The multi-select picture dialog: the chosen files, in order. Tests replace it.
    std::function<QStringList()> EscolheVariosArquivos;
    // Shows a window modally (the full-size view, the report preview). Tests replace it.
    std::function<void(QWidget &)> MostraJanela;
    // The report before its preview; tests read it instead.
    std::function<void(TrelImgImovel &)> MostraRelatorio;

    // Reads the property's photos and fills the list; selects the first.
    void CarregaImagens(int imoIsn);
    void CarregaListaImagens();
    // The selected photo (or nullptr).
    TImagemImovel *FotoSelecionada() const;
    // Shows the selected photo's picture and observation; false when its file is missing.
    bool MostraFoto();

    // The buttons and menu items.
    void NovaFoto(bool variasPermitidas);
    void IncluiVariasFotos();
    void EditaFoto();
    void ExcluiFoto();
    void ImprimeFoto();
    void MostraTamanhoOriginal();
    // A click on a column header: 2 "Exibir", 3 "Destaque".
    void ColunaClicada(int coluna);
    void HabilitaBotoes();

private:
    QTreeWidgetItem *adicionaItem(TImagemImovel *foto);
    void atualizaItem(QTreeWidgetItem *item, const TImagemImovel &foto);
    QString caminhoFoto(const TImagemImovel &foto) const;
    void incluiFoto(const DadosFotoImovel &dados);
    QString m_ultimoArquivo;
};
