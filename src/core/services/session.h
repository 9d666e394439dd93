#pragma once
// The logged-in user: the person key read by the rights check, the system log and the
// operator columns of the records. No window of the synchroniser sets it.

inline int gPesIsnUsuario = 0;
