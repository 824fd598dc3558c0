// Stack switch for the scene coroutines on aarch64 (AAPCS64).
// Frame saved on each side, from its stack position upward: x19-x28, x29, x30, d8-d15, FPCR and
// 8 bytes of padding: 176 bytes, so a saved position stays 16-byte aligned.

    .text

.macro SAVE_SIDE
    sub sp, sp, #176
    .cfi_adjust_cfa_offset 176
    stp x19, x20, [sp, #0]
    stp x21, x22, [sp, #16]
    stp x23, x24, [sp, #32]
    stp x25, x26, [sp, #48]
    stp x27, x28, [sp, #64]
    stp x29, x30, [sp, #80]
    stp d8, d9, [sp, #96]
    stp d10, d11, [sp, #112]
    stp d12, d13, [sp, #128]
    stp d14, d15, [sp, #144]
    .cfi_rel_offset x19, 0
    .cfi_rel_offset x20, 8
    .cfi_rel_offset x21, 16
    .cfi_rel_offset x22, 24
    .cfi_rel_offset x23, 32
    .cfi_rel_offset x24, 40
    .cfi_rel_offset x25, 48
    .cfi_rel_offset x26, 56
    .cfi_rel_offset x27, 64
    .cfi_rel_offset x28, 72
    .cfi_rel_offset x29, 80
    .cfi_rel_offset x30, 88
    mrs x9, fpcr
    str x9, [sp, #160]
    mov x9, sp
    str x9, [x0]
.endm

// void qor_context_switch(void** save /* x0 */, void** load /* x1 */)
    .globl qor_context_switch
    .type qor_context_switch, %function
    .p2align 2
qor_context_switch:
    .cfi_startproc
    SAVE_SIDE
    // The other side's frame has the same layout, so the unwind rules above stay true.
    ldr x9, [x1]
    str xzr, [x1]
    mov sp, x9
    ldr x9, [sp, #160]
    msr fpcr, x9
    ldp x19, x20, [sp, #0]
    ldp x21, x22, [sp, #16]
    ldp x23, x24, [sp, #32]
    ldp x25, x26, [sp, #48]
    ldp x27, x28, [sp, #64]
    ldp x29, x30, [sp, #80]
    ldp d8, d9, [sp, #96]
    ldp d10, d11, [sp, #112]
    ldp d12, d13, [sp, #128]
    ldp d14, d15, [sp, #144]
    add sp, sp, #176
    .cfi_adjust_cfa_offset -176
    .cfi_restore x19
    .cfi_restore x20
    .cfi_restore x21
    .cfi_restore x22
    .cfi_restore x23
    .cfi_restore x24
    .cfi_restore x25
    .cfi_restore x26
    .cfi_restore x27
    .cfi_restore x28
    .cfi_restore x29
    .cfi_restore x30
    ret
    .cfi_endproc
    .size qor_context_switch, . - qor_context_switch

// void qor_context_start(void** save /* x0 */, void* top /* x1 */, size_t size /* x2 */,
//                        void (*entry)(void*) /* x3 */, void* arg /* x4 */)
    .globl qor_context_start
    .type qor_context_start, %function
    .p2align 2
qor_context_start:
    .cfi_startproc
    SAVE_SIDE
    mov sp, x1
    // Bottom of the script stack: unwinders and debuggers stop here.
    .cfi_undefined x30
    mov x29, #0
    mov x30, #0
    mov x0, x4
    blr x3
    brk #0
    .cfi_endproc
    .size qor_context_start, . - qor_context_start

    .section .rodata
    .globl qor_context_kind
    .type qor_context_kind, %object
qor_context_kind:
    .asciz "asm"
    .size qor_context_kind, . - qor_context_kind

    .section .note.GNU-stack, "", %progbits
