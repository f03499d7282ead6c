/** Screens take their confirms from the kit: the awaited question, and the one held while its work runs. */
export { confirmDialog, type ConfirmDialogOptions } from '@/core/ui/confirm/confirmDialog';
export { HeldConfirm, type HeldConfirmProps } from '@/core/ui/confirm/HeldConfirm';
