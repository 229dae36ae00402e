/* Section layout of the generator libraries on Windows. The linker's own
   layout always writes an empty import directory; these libraries import
   nothing, so they carry no import section at all. */
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + (__section_alignment__ < 0x1000 ? . : __section_alignment__) :
  {
    *(.text) *(SORT(.text$*)) *(.text.*)
  }
  .rdata BLOCK(__section_alignment__) : { *(.rdata) *(SORT(.rdata$*)) *(.rodata*) }
  .data BLOCK(__section_alignment__) : { *(.data) *(.data2) *(SORT(.data$*)) }
  .bss BLOCK(__section_alignment__) : { *(.bss) *(COMMON) }
  .edata BLOCK(__section_alignment__) : { *(.edata) }
  .reloc BLOCK(__section_alignment__) : { *(.reloc) }
  /DISCARD/ : { *(.idata*) *(.eh_frame*) *(.debug*) *(.comment) *(.note*) *(.drectve) }
}
