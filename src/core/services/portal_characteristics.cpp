/*
 * Holds the fixed table that links a property characteristic's caption to its feed tag and to the
 * kind of answer it takes. One function assigns the whole table to the global vector and the other
 * empties it, so readers of gCaracsLugarCerto find entries only between those two calls. Nothing
 * here locks the vector or hands out copies of it.
 */
#include "core/services/portal_characteristics.h"

void fgCarregaCaracsLugarCerto()
{
    // The assignment replaces the vector's whole content, so references to earlier entries do not
    // survive a second call. Tags are stored because they cannot be derived from the captions:
    // "Quadra de Esportes" goes with im_quadrapoliesportiva. Closets and Salas are quantities, the
    // condominium charge is a value, and the other twenty entries are yes/no.
    gCaracsLugarCerto = {
        {QStringLiteral("Closets"), QStringLiteral("im_closets"), QStringLiteral("qtd")},
        {QStringLiteral("Valor do Condominio"), QStringLiteral("im_valor_condominio"), QStringLiteral("val")},
        {QStringLiteral("Salas"), QStringLiteral("im_salas"), QStringLiteral("qtd")},
        {QStringLiteral("Área de serviço"), QStringLiteral("im_areaservico"), QStringLiteral("sn")},
        {QStringLiteral("Despensa"), QStringLiteral("im_despensa"), QStringLiteral("sn")},
        {QStringLiteral("Churrasqueira"), QStringLiteral("im_churrasqueira"), QStringLiteral("sn")},
        {QStringLiteral("Quadra de Esportes"), QStringLiteral("im_quadrapoliesportiva"), QStringLiteral("sn")},
        {QStringLiteral("Varanda"), QStringLiteral("im_varanda"), QStringLiteral("sn")},
        {QStringLiteral("Lavanderia"), QStringLiteral("im_lavanderia"), QStringLiteral("sn")},
        {QStringLiteral("Dependência"), QStringLiteral("im_dependenciaempregada"), QStringLiteral("sn")},
        {QStringLiteral("Piscina"), QStringLiteral("im_piscina"), QStringLiteral("sn")},
        {QStringLiteral("Espaço Gourmet"), QStringLiteral("im_espacogourmet"), QStringLiteral("sn")},
        {QStringLiteral("Frente para o mar"), QStringLiteral("im_frentemar"), QStringLiteral("sn")},
        {QStringLiteral("Salão de Festas"), QStringLiteral("im_salaodefestas"), QStringLiteral("sn")},
        {QStringLiteral("Estacionamento visitantes"), QStringLiteral("im_estacionavisitas"), QStringLiteral("sn")},
        {QStringLiteral("Área verde"), QStringLiteral("im_areaverde"), QStringLiteral("sn")},
        {QStringLiteral("Playground"), QStringLiteral("im_playground"), QStringLiteral("sn")},
        {QStringLiteral("Conexão Internet"), QStringLiteral("im_conexaointernet"), QStringLiteral("sn")},
        {QStringLiteral("Sala de Ginástica"), QStringLiteral("im_salaginastica"), QStringLiteral("sn")},
        {QStringLiteral("Porteiro 24 Horas"), QStringLiteral("im_porteiro24hrs"), QStringLiteral("sn")},
        {QStringLiteral("Cerca Elétrica"), QStringLiteral("im_cercaeletrica"), QStringLiteral("sn")},
        {QStringLiteral("Circuito Interno TV"), QStringLiteral("im_circuitotv"), QStringLiteral("sn")},
        {QStringLiteral("Segurança na Rua"), QStringLiteral("im_segurancarua"), QStringLiteral("sn")},
    };
}

void fgLiberaCaracsLugarCerto()
{
    // Destroys the entries and leaves an empty, still usable vector, so loading again afterwards
    // works.
    gCaracsLugarCerto.clear();
}
