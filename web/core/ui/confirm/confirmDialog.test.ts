// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { confirmDialog } from './confirmDialog';

function dialog() {
  return document.querySelector('[role="alertdialog"]') as HTMLElement | null;
}

function buttons(): HTMLButtonElement[] {
  return Array.from(dialog()?.querySelectorAll('button') ?? []);
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('confirmDialog', () => {
  it('shows Cancel then "Yes, continue" by default, with the focus on Cancel', async () => {
    const answer = confirmDialog('Discard this change?');
    expect(buttons().map((b) => b.textContent)).toEqual(['Cancel', 'Yes, continue']);
    expect(buttons().every((b) => b.type === 'button')).toBe(true);
    expect(document.activeElement).toBe(buttons()[0]);
    expect(dialog()?.getAttribute('aria-modal')).toBe('true');
    buttons()[0].click();
    await expect(answer).resolves.toBe(false);
    expect(dialog()).toBeNull();
  });

  it('is named by its question, keeps Tab inside and gives focus back to where it was', async () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    const answer = confirmDialog('Delete the class?');
    expect(dialog()?.getAttribute('aria-labelledby')).toBe(dialog()!.querySelector('p')!.id);
    expect(document.getElementById(dialog()!.getAttribute('aria-labelledby')!)?.textContent).toBe('Delete the class?');
    const [cancel, confirm] = buttons();
    confirm.focus();
    const tab = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    confirm.dispatchEvent(tab);
    expect(tab.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(cancel);
    cancel.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', shiftKey: true, bubbles: true, cancelable: true }));
    expect(document.activeElement).toBe(confirm);
    confirm.click();
    await expect(answer).resolves.toBe(true);
    expect(document.activeElement).toBe(opener);
  });

  it('takes its own labels and answers true from the confirm button', async () => {
    const answer = confirmDialog('Delete the class?', { confirmLabel: 'Delete', cancelLabel: 'Keep' });
    expect(buttons().map((b) => b.textContent)).toEqual(['Keep', 'Delete']);
    buttons()[1].click();
    await expect(answer).resolves.toBe(true);
  });

  it('shows markup in the message as typed text', async () => {
    const message = '<img src=x onerror="alert(1)"> & <b>bold</b>';
    const answer = confirmDialog(message);
    const paragraph = dialog()!.querySelector('p')!;
    expect(paragraph.textContent).toBe(message);
    expect(paragraph.querySelector('img, b')).toBeNull();
    buttons()[0].click();
    await answer;
  });

  it('answers false on Escape, which never reaches a modal beneath', async () => {
    const beneath = document.createElement('div');
    const heard: string[] = [];
    beneath.tabIndex = 0;
    beneath.addEventListener('keydown', (e) => heard.push(e.key));
    document.addEventListener('keydown', (e) => heard.push(`document:${e.key}`));
    document.body.append(beneath);
    const answer = confirmDialog('Leave?');
    beneath.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await expect(answer).resolves.toBe(false);
    expect(heard).toEqual([]);
    expect(dialog()).toBeNull();
    beneath.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    expect(heard).toEqual(['Escape', 'document:Escape']);
  });

  it('answers false on a click of the backdrop but not of the panel, and only once', async () => {
    const answer = confirmDialog('Sure?');
    const backdrop = dialog()!;
    (backdrop.firstElementChild as HTMLElement).click();
    expect(dialog()).not.toBeNull();
    backdrop.click();
    buttons()[1]?.click();
    await expect(answer).resolves.toBe(false);
  });
});
