// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import { toDrawingPoint, traceStroke } from './drawing';
import { SignaturePad } from './SignaturePad';
import { SignatureSetup } from './SignatureSetup';
import { MY_SIGNATURE, SET_MY_SIGNATURE } from './signatureDocuments';
import { uploadSignature } from './uploadSignature';

// jsdom has no PointerEvent; a mouse event carries the same coordinates.
class TestPointerEvent extends MouseEvent {
  readonly pointerId: number;
  constructor(type: string, init: PointerEventInit = {}) {
    super(type, init);
    this.pointerId = init.pointerId ?? 1;
  }
}

beforeEach(() => {
  vi.stubGlobal('PointerEvent', TestPointerEvent);
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('drawing space', () => {
  it.each([
    [150, 55, { x: 300, y: 110 }],
    [0, 0, { x: 0, y: 0 }],
    [300, 110, { x: 600, y: 220 }],
  ])('a pointer at (%i, %i) on a 300 × 110 surface is %j', (x, y, point) => {
    expect(toDrawingPoint(x + 20, y + 40, { left: 20, top: 40, width: 300, height: 110 })).toEqual(point);
  });

  it('traces a dot for one point and midpoint curves for more', () => {
    const calls: string[] = [];
    const pen = new Proxy(
      {},
      {
        get:
          (_, name) =>
          (...args: number[]) =>
            calls.push(`${String(name)}(${args.join(',')})`),
      },
    ) as never;
    traceStroke(pen, [{ x: 5, y: 5 }]);
    traceStroke(pen, [
      { x: 0, y: 0 },
      { x: 10, y: 10 },
      { x: 20, y: 0 },
    ]);
    expect(calls).toEqual([
      'beginPath()',
      'moveTo(5,5)',
      'lineTo(5.01,5)',
      'stroke()',
      'beginPath()',
      'moveTo(0,0)',
      'quadraticCurveTo(10,10,15,5)',
      'lineTo(20,0)',
      'stroke()',
    ]);
  });
});

describe('SignaturePad', () => {
  it('a single tap at the centre of a 300 × 110 surface makes a dot at (300, 110) and enables saving', () => {
    const onDone = vi.fn();
    render(<SignaturePad onDone={onDone} onCancel={() => {}} />);
    const surface = screen.getByLabelText('Signature pad. Draw your signature here.');
    vi.spyOn(surface, 'getBoundingClientRect').mockReturnValue({ left: 0, top: 0, width: 300, height: 110 } as DOMRect);
    const save = screen.getByRole('button', { name: 'Use this signature' });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.pointerDown(surface, { clientX: 150, clientY: 55, pointerId: 1 });
    fireEvent.pointerUp(surface, { pointerId: 1 });
    fireEvent.click(save);
    expect(onDone).toHaveBeenCalledWith({ strokes: [[{ x: 300, y: 110 }]], width: 600, height: 220 });
  });

  it('draws nothing while busy', () => {
    render(<SignaturePad busy onDone={() => {}} onCancel={() => {}} />);
    fireEvent.pointerDown(screen.getByLabelText('Signature pad. Draw your signature here.'), {
      clientX: 1,
      clientY: 1,
    });
    expect(screen.getByRole('button', { name: 'Saving…' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Clear' })).toHaveProperty('disabled', true);
  });
});

describe('uploadSignature', () => {
  it.each([
    ['a 200 answer without a link', { ok: true }, 'Could not save the signature.'],
    [
      'a refusal with a message',
      { message: 'The file is not a PNG, JPEG or WebP picture.' },
      'The file is not a PNG, JPEG or WebP picture.',
    ],
  ])('fails on %s', async (_, answer, message) => {
    await expect(
      uploadSignature({ strokes: [[{ x: 1, y: 1 }]], width: 600, height: 220 }, async () => answer),
    ).rejects.toThrow(message);
  });

  it('sends a drawing as the one part "strokes"', async () => {
    const post = vi.fn(async () => ({ ok: true, link: 'http://s/uploads/signatures/a.svg' }));
    await uploadSignature({ strokes: [[{ x: 1, y: 2 }]], width: 600, height: 220 }, post);
    const body = (post.mock.calls[0] as unknown as [FormData])[0];
    expect([...body.keys()]).toEqual(['strokes']);
    expect(JSON.parse(body.get('strokes') as string)).toEqual({ strokes: [[{ x: 1, y: 2 }]], width: 600, height: 220 });
  });
});

describe('SignatureSetup', () => {
  function renderSetup(mocks: MockedResponse[], online = true, onSaved = vi.fn(), engine: SyncEngine | null = null) {
    const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
    const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
    render(
      <Provider store={store}>
        <SyncEngineContext.Provider value={engine}>
          <MockedProvider mocks={mocks}>
            <SignatureSetup
              description="Your own signature. Draw it, or upload a photo of it."
              online={online}
              onSaved={onSaved}
              recordStore="school"
            />
          </MockedProvider>
        </SyncEngineContext.Provider>
      </Provider>,
    );
    return { store, onSaved };
  }
  const mySignature = (value: string | null): MockedResponse => ({
    request: { query: MY_SIGNATURE },
    result: { data: { mySignature: value } },
  });

  it('offline shows only the description and the note, without querying', () => {
    renderSetup([], false);
    expect(screen.getByText('Connect to the internet to view or change your signature.')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('shows the stored signature and removes it, telling the page with the empty text', async () => {
    const setNull = vi.fn(() => ({ data: { setMySignature: true } }));
    const { store, onSaved } = renderSetup([
      mySignature('http://s/uploads/signatures/a.svg'),
      { request: { query: SET_MY_SIGNATURE, variables: { url: null } }, result: setNull },
      mySignature(null),
    ]);
    expect(await screen.findByAltText('Your signature')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(await screen.findByText('No signature yet')).toBeTruthy();
    expect(setNull).toHaveBeenCalled();
    expect(onSaved).toHaveBeenCalledWith('');
    expect(store.getState().notification).toMatchObject({ result: 'success', message: 'Signature removed' });
  });

  it("syncs the signer's record store before it reports the save, so an offline edit next starts from the new stamp", async () => {
    let finishSync = () => {};
    const syncOne = vi.fn(() => new Promise<boolean>((resolve) => (finishSync = () => resolve(true))));
    const engine = { storeNames: ['school'], syncOne } as unknown as SyncEngine;
    const { store, onSaved } = renderSetup(
      [
        mySignature('http://s/uploads/signatures/a.svg'),
        { request: { query: SET_MY_SIGNATURE, variables: { url: null } }, result: { data: { setMySignature: true } } },
        mySignature(null),
      ],
      true,
      vi.fn(),
      engine,
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Remove' }));
    await vi.waitFor(() => expect(syncOne).toHaveBeenCalledWith('school'));
    expect(onSaved).toHaveBeenCalledWith('');
    expect(store.getState().notification).not.toMatchObject({ message: 'Signature removed' });
    finishSync();
    await vi.waitFor(() => expect(store.getState().notification).toMatchObject({ message: 'Signature removed' }));
  });

  it('an upload answered 200 without a link shows the error inline, records nothing and keeps the pad open', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => new Response('{}', { status: 200 })),
    );
    const setSignature = vi.fn(() => ({ data: { setMySignature: true } }));
    const { onSaved } = renderSetup([
      mySignature(null),
      { request: { query: SET_MY_SIGNATURE }, variableMatcher: () => true, result: setSignature },
    ]);
    await screen.findByText('No signature yet');
    fireEvent.click(screen.getByRole('button', { name: 'Draw signature' }));
    const surface = screen.getByLabelText('Signature pad. Draw your signature here.');
    fireEvent.pointerDown(surface, { clientX: 10, clientY: 10 });
    fireEvent.pointerUp(surface);
    fireEvent.click(screen.getByRole('button', { name: 'Use this signature' }));
    expect((await screen.findByRole('alert')).textContent).toBe('Could not save the signature.');
    expect(setSignature).not.toHaveBeenCalled();
    expect(onSaved).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Signature pad. Draw your signature here.')).toBeTruthy();
  });
});
