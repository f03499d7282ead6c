// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { FeeTypesSettings } from './FeeTypesSettings';

const list = (...types: Array<[string, boolean]>) =>
  types.map(([name, isVisible], order) => ({ name, isVisible, order, __typename: 'FeeType' }));

afterEach(cleanup);

describe('FeeTypesSettings against the synced school record', () => {
  it('keeps a change on screen when a record read before it syncs in, and takes a newer one', async () => {
    const server = createFakeServer({
      SetFeeTypeVisibility: () => ({ setFeeTypeVisibility: list(['Tuition', true], ['Practical', false]) }),
    });
    const tree = renderTree(server, '/');
    const before = { feeTypes: list(['Tuition', true], ['Practical', true]) };
    const view = render(tree.wrap(<FeeTypesSettings school={before} dispatch={() => undefined} />));
    const practical = () => screen.getByRole('switch', { name: 'Practical' });

    fireEvent.click(practical());
    await waitFor(() => expect(practical().getAttribute('aria-checked')).toBe('false'));

    // The pull that was already on its way carries the list as it was before the change.
    const stale = { feeTypes: list(['Tuition', true], ['Practical', true]) };
    act(() => view.rerender(tree.wrap(<FeeTypesSettings school={stale} dispatch={() => undefined} />)));
    expect(practical().getAttribute('aria-checked')).toBe('false');

    // Another computer's later change is shown.
    const newer = { feeTypes: list(['Tuition', false], ['Practical', false]) };
    act(() => view.rerender(tree.wrap(<FeeTypesSettings school={newer} dispatch={() => undefined} />)));
    expect(screen.getByRole('switch', { name: 'Tuition' }).getAttribute('aria-checked')).toBe('false');
  });
});
