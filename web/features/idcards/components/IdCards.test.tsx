// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { answerWithErrors, createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { DEFAULT_ID_CARD_SETTINGS } from '../utils/cardSettings';
import { IdCards } from './IdCards';

const cache = vi.hoisted(() => ({ saveCardSettings: vi.fn(async () => undefined) }));
vi.mock('../utils/cardCache', () => cache);

afterEach(() => {
  cleanup();
  cache.saveCardSettings.mockClear();
});

const SCHOOL_ID = 'school-1';
/** The server's answers carry their type, which the fragment of the query is matched on. */
const answer = (fields: Record<string, unknown>) => ({ __typename: 'IdCardSettings', ...fields });

function open(handlers: Record<string, OperationHandler>) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, '/admin/settings', (store) => store.dispatch(setSchool({ id: SCHOOL_ID })));
  render(tree.wrap(<IdCards />));
  return { server, store: tree.store };
}

const field = (name: string) => screen.getByRole('spinbutton', { name }) as HTMLInputElement;
const select = (name: string) => screen.getByRole('combobox', { name }) as HTMLSelectElement;
const save = () => screen.getByRole('button', { name: /Save ID card settings|Saving…/ }) as HTMLButtonElement;

describe('IdCards', () => {
  it('shows "Loading…", then the answer with the defaults filled in, and keeps that copy on this computer', async () => {
    open({ IdCardSettings: () => ({ idCardSettings: answer({ preset: 'CR79', bleedMm: null, showMedical: true }) }) });
    expect(screen.getByText('Loading…')).toBeTruthy();
    await waitFor(() => expect(select('Card size').value).toBe('CR79'));
    expect(field('Bleed (mm)').value).toBe('0');
    expect(screen.getByText(/^The card is 83\.9 × 51 mm\./)).toBeTruthy();
    expect(cache.saveCardSettings).toHaveBeenCalledWith(SCHOOL_ID, {
      ...DEFAULT_ID_CARD_SETTINGS,
      preset: 'CR79',
      showMedical: true,
    });
  });

  it.each<[string, OperationHandler, string]>([
    [
      'thrown',
      () => {
        throw new Error('Failed to fetch');
      },
      'Failed to fetch',
    ],
    [
      'refused without words',
      () => answerWithErrors({ idCardSettings: null }, [{ message: '' }]),
      "Couldn't load the ID card settings.",
    ],
  ])('shows why the load failed (%s) and keeps the copy on this computer', async (_, load, shown) => {
    open({ IdCardSettings: load });
    expect((await screen.findByRole('alert')).textContent).toContain(shown);
    expect(screen.queryByText('Loading…')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save ID card settings' })).toBeNull();
    expect(cache.saveCardSettings).not.toHaveBeenCalled();
  });

  it('refuses an emptied custom side or a bleed of 5.5, and sends an emptied bleed as 0', async () => {
    const { server, store } = open({
      IdCardSettings: () => ({ idCardSettings: answer(DEFAULT_ID_CARD_SETTINGS) }),
      UpdateIdCardSettings: ({ input }) => ({ updateIdCardSettings: answer(input as Record<string, unknown>) }),
    });
    await waitFor(() => expect(select('Card size').value).toBe('CR80'));
    fireEvent.change(select('Card size'), { target: { value: 'CUSTOM' } });
    expect(field('Long side (mm)').value).toBe('85.6');
    fireEvent.change(field('Short side (mm)'), { target: { value: '' } });
    expect(screen.getByRole('alert').textContent).toBe('Height must be between 40 and 150 mm.');
    expect(save().disabled).toBe(true);
    fireEvent.change(field('Short side (mm)'), { target: { value: '60' } });
    fireEvent.change(field('Bleed (mm)'), { target: { value: '5.5' } });
    expect(screen.getByRole('alert').textContent).toBe('Bleed must be between 0 and 5 mm.');
    fireEvent.change(field('Bleed (mm)'), { target: { value: '' } });
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(save());
    await waitFor(() => expect(store.getState().notification.message).toBe('ID card settings saved.'));
    expect(server.calls[1]).toEqual({
      name: 'UpdateIdCardSettings',
      variables: { input: { ...DEFAULT_ID_CARD_SETTINGS, preset: 'CUSTOM', heightMm: 60, bleedMm: 0 } },
    });
  });

  it('hides the return note while the notice is off and still sends its text', async () => {
    const { server } = open({
      IdCardSettings: () => ({
        idCardSettings: answer({ ...DEFAULT_ID_CARD_SETTINGS, returnNote: 'Hand it in at the gate.' }),
      }),
      UpdateIdCardSettings: ({ input }) => ({ updateIdCardSettings: answer(input as Record<string, unknown>) }),
    });
    const note = await screen.findByRole('textbox', { name: /Return note/ });
    expect((note as HTMLTextAreaElement).value).toBe('Hand it in at the gate.');
    fireEvent.click(screen.getByRole('checkbox', { name: /^Return notice/ }));
    expect(screen.queryByRole('textbox', { name: /Return note/ })).toBeNull();
    fireEvent.click(save());
    await waitFor(() => expect(server.calls).toHaveLength(2));
    expect(server.calls[1].variables).toMatchObject({
      input: { showReturnNotice: false, returnNote: 'Hand it in at the gate.' },
    });
  });

  it('keeps the edits and shows the message when a save fails', async () => {
    const { store } = open({
      IdCardSettings: () => ({ idCardSettings: answer(DEFAULT_ID_CARD_SETTINGS) }),
      UpdateIdCardSettings: () => {
        throw new Error('Your account may not use this operation.');
      },
    });
    await waitFor(() => expect(select('Orientation').value).toBe('LANDSCAPE'));
    fireEvent.change(select('Orientation'), { target: { value: 'PORTRAIT' } });
    fireEvent.click(save());
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(store.getState().notification.message).toContain('Your account may not use this operation.');
    expect(select('Orientation').value).toBe('PORTRAIT');
    expect(save().disabled).toBe(false);
  });
});
