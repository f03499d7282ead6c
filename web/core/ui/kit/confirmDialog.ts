/**
 * Screens take the awaited confirmation from the kit; the one held open while its work runs is
 * `HeldConfirm`, beside it in core/ui/confirm.
 */
export { confirmDialog, type ConfirmDialogOptions } from '@/core/ui/confirm/confirmDialog';
