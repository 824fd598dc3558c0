// Stack switch for the scene coroutines on x86-64 (System V).
// Frame saved on each side, from its stack position upward: MXCSR (4 bytes), x87 control word
// (2 bytes, padded to 8), r15, r14, r13, r12, rbx, rbp, return address: 64 bytes, so a saved
// position is 16-byte aligned. The object carries no CET property note on purpose: returning onto
// another stack is not shadow-stack compatible.

    .text

// Pushes this side's frame and stores its position through rdi.
.macro save_frame
    pushq %rbp
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %rbp, 0
    pushq %rbx
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %rbx, 0
    pushq %r12
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %r12, 0
    pushq %r13
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %r13, 0
    pushq %r14
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %r14, 0
    pushq %r15
    .cfi_adjust_cfa_offset 8
    .cfi_rel_offset %r15, 0
    subq $8, %rsp
    .cfi_adjust_cfa_offset 8
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
.endm

// void qor_context_switch(void** save /* rdi */, void** load /* rsi */)
    .globl qor_context_switch
    .type qor_context_switch, @function
    .p2align 4
qor_context_switch:
    .cfi_startproc
    save_frame
    // The other side's frame has the same layout, so the unwind rules above stay true.
    movq (%rsi), %rsp
    movq $0, (%rsi)
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    .cfi_adjust_cfa_offset -8
    popq %r15
    .cfi_adjust_cfa_offset -8
    .cfi_restore %r15
    popq %r14
    .cfi_adjust_cfa_offset -8
    .cfi_restore %r14
    popq %r13
    .cfi_adjust_cfa_offset -8
    .cfi_restore %r13
    popq %r12
    .cfi_adjust_cfa_offset -8
    .cfi_restore %r12
    popq %rbx
    .cfi_adjust_cfa_offset -8
    .cfi_restore %rbx
    popq %rbp
    .cfi_adjust_cfa_offset -8
    .cfi_restore %rbp
    // Jumping back instead of returning: the return predictor is always wrong across stacks,
    // the indirect-branch predictor learns the two sides' addresses.
    popq %rcx
    .cfi_adjust_cfa_offset -8
    .cfi_register %rip, %rcx
    jmpq *%rcx
    .cfi_endproc
    .size qor_context_switch, . - qor_context_switch

// void qor_context_start(void** save /* rdi */, void* top /* rsi */, size_t size /* rdx */,
//                        void (*entry)(void*) /* rcx */, void* arg /* r8 */)
    .globl qor_context_start
    .type qor_context_start, @function
    .p2align 4
qor_context_start:
    .cfi_startproc
    save_frame
    movq %rsi, %rsp
    // Bottom of the script stack: unwinders and debuggers stop here.
    .cfi_undefined %rip
    xorl %ebp, %ebp
    movq %r8, %rdi
    // top is 16-byte aligned, so entry sees the ABI's alignment after this call.
    callq *%rcx
    ud2
    .cfi_endproc
    .size qor_context_start, . - qor_context_start

    .section .rodata
    .globl qor_context_kind
    .type qor_context_kind, @object
qor_context_kind:
    .asciz "asm"
    .size qor_context_kind, . - qor_context_kind

    .section .note.GNU-stack, "", @progbits
