/** Screens take the confirmation dialog from the kit. */
export { confirmDialog, type ConfirmDialogOptions } from '@/core/ui/confirm/confirmDialog';
