// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

let finishSync: () => void = () => {};
const engine = {
  syncOne: vi.fn(() => new Promise<void>((resolve) => (finishSync = resolve))),
};
vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({ useOptionalSyncEngine: () => engine }));
vi.mock('@/core/ui/compact/kitHelpers', () => ({ useNotify: () => () => {} }));

const { useAssignmentSync } = await import('./useAssignmentSync');

describe('useAssignmentSync', () => {
  it('reloads with the callback of the latest render when a sync that began earlier ends', async () => {
    const loadWithoutFilters = vi.fn();
    const loadWithFilters = vi.fn();
    const { rerender } = renderHook(
      ({ after }) => useAssignmentSync({ stores: ['assignments'], isOnline: true, logPrefix: '[test]', after }),
      { initialProps: { after: loadWithoutFilters } },
    );
    expect(engine.syncOne).toHaveBeenCalledTimes(1);
    // The user picks a filter while the silent first sync still runs.
    rerender({ after: loadWithFilters });
    await act(async () => finishSync());
    expect(loadWithFilters).toHaveBeenCalledTimes(1);
    expect(loadWithoutFilters).not.toHaveBeenCalled();
  });
});
