// @vitest-environment jsdom
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { DEFAULT_ID_CARD_SETTINGS } from '../utils/cardSettings';
import { IdCardDesigner } from './IdCardDesigner';

const cache = vi.hoisted(() => ({
  loadCardSettings: vi.fn(async (): Promise<unknown> => null),
  saveCardSettings: vi.fn(async () => undefined),
  brandingImages: () => [],
  cachedImage: async () => null,
}));
vi.mock('../utils/cardCache', () => cache);
// Drawing needs a real browser; the journeys show it.
vi.mock('./IdCardPreview', () => ({ IdCardPreview: () => <p>card preview</p> }));
const connection = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => connection.online }));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const SAVED_HERE = { ...DEFAULT_ID_CARD_SETTINGS, preset: 'CR100', widthMm: 98.5, heightMm: 67 };
const FAILED = "The school's saved card settings could not be loaded, so the standard card is shown. Failed to fetch";
const OFFLINE_CACHED =
  'You are offline. The card settings are the ones saved on this computer. A picture that was never saved here is left off the card.';
const OFFLINE_NONE =
  'You are offline. No card settings are saved on this computer, so the standard card is shown. A picture that was never saved here is left off the card.';

const answered: OperationHandler = () => ({
  idCardSettings: { __typename: 'IdCardSettings', ...DEFAULT_ID_CARD_SETTINGS, preset: 'CR79' },
});
const refused: OperationHandler = () => {
  throw new Error('Failed to fetch');
};

describe("the designer's card settings", () => {
  it.each<[string, boolean, OperationHandler, unknown, string, string | null]>([
    ["the server's, kept here too", true, answered, SAVED_HERE, 'CR79', null],
    ["this computer's when the server fails", true, refused, SAVED_HERE, 'CR100', null],
    ['the standard card when both fail, saying why', true, refused, null, 'CR80', FAILED],
    ["this computer's offline", false, answered, SAVED_HERE, 'CR100', OFFLINE_CACHED],
    ['the standard card offline with none kept', false, answered, null, 'CR80', OFFLINE_NONE],
  ])('are %s', async (_, online, handler, kept, preset, note) => {
    connection.online = online;
    cache.loadCardSettings.mockResolvedValue(kept);
    const server = createFakeServer({ IdCardSettings: handler });
    const tree = renderTree(server, '/admin/students/id-cards', (store) => store.dispatch(setSchool({ id: 's1' })));
    render(
      tree.wrap(
        <IdCardDesigner
          cards={[{ id: 'a', firstName: 'ada', lastName: 'obi' }]}
          school={{ id: 's1' }}
          onClose={() => undefined}
        />,
      ),
    );
    const size = (await screen.findByRole('combobox', { name: 'Card size' })) as HTMLSelectElement;
    expect(size.value).toBe(preset);
    expect(screen.getByText('Ada Obi', { exact: false })).toBeTruthy();
    const notes = screen.queryAllByText(/could not be loaded|^You are offline/).map((p) => p.textContent);
    expect(notes).toEqual(note ? [note] : []);
    expect(server.calls.some((call) => call.name === 'IdCardSettings')).toBe(online);
    if (handler === answered && online) {
      await waitFor(() =>
        expect(cache.saveCardSettings).toHaveBeenCalledWith('s1', expect.objectContaining({ preset: 'CR79' })),
      );
    }
    // Saving a default needs a change and a connection; nothing has changed yet.
    expect((screen.getByRole('button', { name: 'Save as default' }) as HTMLButtonElement).disabled).toBe(true);
  });
});
