#pragma once
// The people tools of this program register with the people search here, once at start.
void fgRegistraFerramentasPessoas();
