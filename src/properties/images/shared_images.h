#pragma once
// TDMImagens: the shared image lists of the search trees and the characteristic editors.
//
// mglIcones       the entity icons (people, properties, contracts, keys...), each index in
//                 gIndicesImagens;
// mglImoveis      one icon per property type (TAB_TIM.TIM_ICO, in TIM_ISN order), then the
//                 five characteristic-kind icons, whose indexes are in gIndiceCarac*;
// mglStatusCarac  the characteristic states: a placeholder, filled, empty, erased;
// mglRegioes      kept empty.
//
// One instance, DMImagens, lives for the whole run: fgIniciaImagensImoveis() creates and
// fills it at start, fgFinalizaImagensImoveis() frees it; CarregaImagensSistema rebuilds
// the lists after a property type was stored.
//
//   item->setIcon(0, DMImagens->mglIcones.icone(gIndicesImagens.Imovel));
//   no->setIcon(0, DMImagens->mglImoveis.icone(DMImagens->PegaIndiceIconeTipo(timIsn)));

#include "core/forms/object_lists.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

// An ordered list of small images addressed by index.
class ListaImagens
{
public:
    // Appends the image and answers its index.
    int adiciona(const QPixmap &imagem);
    // Appends the image with every pixel of `mascara` made transparent.
    int adicionaComMascara(const QPixmap &imagem, const QColor &mascara);
    int count() const { return int(m_imagens.size()); }
    void clear() { m_imagens.clear(); }
    // The image at that index; a null image outside the list.
    QPixmap imagem(int indice) const;
    QIcon icone(int indice) const;

private:
    QList<QPixmap> m_imagens;
};

// The indexes of the entity icons in mglIcones.
struct IndicesImagens
{
    quint8 Pessoa = 0;
    quint8 Imovel = 0;
    quint8 ImovelReservado = 0;
    quint8 Contrato = 0;
    quint8 Item = 0;
    quint8 Processo = 0;
    quint8 Reservas = 0;
    quint8 Chaves = 0;
    quint8 RecChaves = 0;
    quint8 Secao = 0;
    quint8 Remessa = 0;
};
inline IndicesImagens gIndicesImagens;

// The characteristic-kind icons in mglImoveis (after the type icons).
inline int gIndiceCaracSimNao = 0;
inline int gIndiceCaracQtd = 0;
inline int gIndiceCaracDesc = 0;
inline int gIndiceCaracGen = 0;
inline int gIndiceCaracValor = 0;
// The characteristic states in mglStatusCarac.
inline int gIndiceStatusPreenchido = 1;
inline int gIndiceStatusVazio = 2;
inline int gIndiceStatusExcluido = 3;

// A property type and the index of its icon in mglImoveis.
class clItemIconTipImo : public ItemObject
{
public:
    int TimIsn = 0;
    int Indice = 0;
};

class TDMImagens : public QObject
{
    Q_OBJECT

public:
    explicit TDMImagens(QObject *parent = nullptr);
    ~TDMImagens() override;

    ListaImagens mglIcones;
    ListaImagens mglImoveis;
    ListaImagens mglStatusCarac;
    ListaImagens mglRegioes;
    QList<clItemIconTipImo *> ListaIconesTipos;

    // Rebuilds the three lists and their indexes. A database error reaches the caller
    // (the entity and status icons are in place by then).
    void CarregaImagensSistema();
    // The same without the type icons (before the database is open).
    void CarregaImagensSemTipos();
    // Rebuilds the type icons of mglImoveis (which it appends to) and their list.
    void CarregaIconesTipos();
    // The index in mglImoveis of the type's icon; 0 for a type not listed.
    int PegaIndiceIconeTipo(int timIsn) const;

    // One of the program's own bitmaps by resource name (white as the mask colour).
    static QPixmap ImagemRecurso(const QString &nome);

    // Whether the type icons have been read from the database.
    bool TiposCarregados = false;

private:
    void montaListas(bool comTipos);
};

inline TDMImagens *DMImagens = nullptr;

// Creates DMImagens with the program's own icons, and the type icons when the database is
// open already; called once at start, after the shared services. Does nothing when it
// exists.
void fgIniciaImagensImoveis();
// The type icons read (once) when they were not yet: the windows that show them call it
// when they open. An error is logged; the lists keep the program's own icons.
void fgGaranteIconesTipos();
// Frees DMImagens.
void fgFinalizaImagensImoveis();
