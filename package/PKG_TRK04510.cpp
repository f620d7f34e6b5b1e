// The module frame of PKG_TRK04510. The module needs no initialisation of its
// own when the host loads it: the screen, the data service and their tables
// are created by the entry (CriaTelaTrk04510) and freed when it returns. The
// exported names are listed in CliExports.cpp and SrvExports.cpp.
