#pragma once
// The hand-over from a result tree to the registration window of another module. The node
// objects of the core open the person, property, contract and reservation editors by name;
// each module registers its editor when the program starts, so the core never reaches up
// into the modules. An editor that is not registered is not part of this program: the user
// is told so and nothing opens.
//
//   fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), [](const PedidoCadastro &p) {
//       auto janela = std::make_unique<TfrmAssCadImo>();   // the application owns it
//       janela->IsnImovel = p.chave;
//       janela->AtivaPagina(p.pagina);
//       janela->IniciaAssistente(p.modo);
//       janela->ShowModal();                                // freed on every path
//   });

#include <QString>
#include <functional>

class clPai;

// What the node passes to its editor before showing it.
struct PedidoCadastro
{
    int chave = 0;               // the entity's key
    int pagina = 0;              // the page (tab) to show first
    int modo = 1;                // the start mode: 1 alteration, 4 view only (reservations)
    bool modoEspecial = false;   // the contract wizards' special-mode switch (pages 13 and 7);
                                 // the rent wizard's second switch is always set by its opener
    bool somenteLeitura = false; // the person editor for a user who may only look
    clPai *objeto = nullptr;     // the node itself, for an editor that works on it (the
                                 // process editor); it stays the node's
};

using AbreCadastroFn = std::function<void(const PedidoCadastro &)>;

// Registers the editor of a window name (an empty function removes it).
void fgRegistraCadastro(const QString &janela, AbreCadastroFn abre);
bool fgCadastroDisponivel(const QString &janela);

// Opens the registered editor with the request; errors of the editor reach the caller.
// Without one, shows "O módulo de <modulo> não está disponível neste programa." captioned
// "Atenção !!" and returns false.
bool fgAbreCadastro(const QString &janela, const QString &modulo, const PedidoCadastro &pedido);
// The message of a module that is not part of this program.
void fgAvisaModuloIndisponivel(const QString &modulo);
