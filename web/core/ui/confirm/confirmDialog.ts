import { enterFocus, keepKeysInside } from '../kit/containFocus';

/**
 * A yes/no question that any handler can await: the dialog builds its own
 * elements on the document body, outside the component tree, and removes
 * them once answered.
 */

export interface ConfirmDialogOptions {
  confirmLabel?: string;
  cancelLabel?: string;
}

/** The answers a confirm offers when its caller names none; the held confirm says the same. */
export const CONFIRM_LABELS = { confirmLabel: 'Yes, continue', cancelLabel: 'Cancel' } as const;

function button(label: string, filled: boolean): HTMLButtonElement {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = label;
  Object.assign(element.style, {
    padding: '7px 14px',
    font: '13px var(--font-body)',
    borderRadius: 'var(--radius-sm)',
    cursor: 'pointer',
    ...(filled
      ? { border: '1px solid var(--primary)', background: 'var(--primary)', color: 'var(--light)' }
      : { border: '1px solid var(--border)', background: 'var(--light)', color: 'var(--ink)' }),
  });
  return element;
}

let nextId = 0;

/** Resolves to true when the user confirms, false otherwise; never rejects. */
export function confirmDialog(message: string, options: ConfirmDialogOptions = {}): Promise<boolean> {
  const { confirmLabel = CONFIRM_LABELS.confirmLabel, cancelLabel = CONFIRM_LABELS.cancelLabel } = options;
  return new Promise<boolean>((resolve) => {
    const backdrop = document.createElement('div');
    backdrop.setAttribute('role', 'alertdialog');
    backdrop.setAttribute('aria-modal', 'true');
    // The question is the dialog's only text, and so its name.
    const textId = `confirm-dialog-${(nextId += 1)}`;
    backdrop.setAttribute('aria-labelledby', textId);
    Object.assign(backdrop.style, {
      position: 'fixed',
      inset: '0',
      zIndex: '1000',
      display: 'flex',
      alignItems: 'center',
      justifyContent: 'center',
      background: 'rgba(15, 23, 42, 0.45)',
    });

    const panel = document.createElement('div');
    Object.assign(panel.style, {
      width: 'min(440px, calc(100vw - 32px))',
      padding: '20px',
      display: 'flex',
      flexDirection: 'column',
      gap: '16px',
      background: 'var(--light)',
      borderRadius: 'var(--radius)',
      boxShadow: 'var(--shadow-md)',
      fontFamily: 'var(--font-body)',
    });

    const text = document.createElement('p');
    text.id = textId;
    text.textContent = String(message ?? ''); // plain text: markup in a message is shown, never parsed
    Object.assign(text.style, { margin: '0', fontSize: '14px', lineHeight: '1.5', color: 'var(--ink)' });

    const row = document.createElement('div');
    Object.assign(row.style, { display: 'flex', justifyContent: 'flex-end', gap: '8px' });
    const cancel = button(cancelLabel, false);
    const confirm = button(confirmLabel, true);
    row.append(cancel, confirm);
    panel.append(text, row);
    backdrop.append(panel);

    let answered = false;
    let giveFocusBack = () => {};
    const answer = (value: boolean) => {
      if (answered) return;
      answered = true;
      document.removeEventListener('keydown', onKey, true);
      backdrop.remove();
      giveFocusBack();
      resolve(value);
    };
    // Capturing on the document, so a modal underneath never sees this Escape, nor a Tab that
    // would take focus out to it.
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') event.stopImmediatePropagation();
      keepKeysInside(backdrop, event, () => answer(false));
    };

    confirm.addEventListener('click', () => answer(true));
    cancel.addEventListener('click', () => answer(false));
    backdrop.addEventListener('click', (event) => {
      if (event.target === backdrop) answer(false);
    });
    document.addEventListener('keydown', onKey, true);
    document.body.append(backdrop);
    giveFocusBack = enterFocus(backdrop);
  });
}
