/* The sprite texts after every other read-only section, so that the read-only
   data a run reads (the catalogue, the tables, the C library's own) lies
   together instead of on both sides of 44 MB of pictures. */
SECTIONS
{
  .tintcast_sprites : { *(.tintcast_sprites) }
}
INSERT AFTER .eh_frame;

/* Start-up and exit code, and the stubs through which calls reach the C
   library's string functions, before the traced code at the start of .text
   rather than after the rest of it: every run executes them. Their pieces
   keep the order of the inputs, as the prologue and epilogue of _init and
   _fini require. */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .iplt : { *(.iplt) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
}
INSERT BEFORE .text;
