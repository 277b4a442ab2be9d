/* The sprite texts after every other read-only section, so that the read-only
   data a run reads (the catalogue, the tables, the C library's own) lies
   together instead of on both sides of 44 MB of pictures. */
SECTIONS
{
  .tintcast_sprites : { *(.tintcast_sprites) }
}
INSERT AFTER .eh_frame;
