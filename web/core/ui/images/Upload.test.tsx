// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import { listOfflineImages, removeOfflineImage } from '../../sync/pictures/offlineImages';
import { Upload, type UploadProps } from './Upload';

const LINK = 'http://127.0.0.1:4000/uploads/logos/0123456789abcdef0123456789abcdef.png';

beforeEach(() => {
  let next = 0;
  vi.stubGlobal(
    'URL',
    Object.assign(URL, { createObjectURL: vi.fn(() => `blob:test/${(next += 1)}`), revokeObjectURL: vi.fn() }),
  );
  sessionStorage.setItem('token', 'tok');
});
afterEach(async () => {
  cleanup();
  vi.unstubAllGlobals();
  sessionStorage.clear();
  for (const image of await listOfflineImages()) await removeOfflineImage(image.key);
});

function renderUpload(props: UploadProps) {
  const store = createNoticesStore();
  const view = render(
    <Provider store={store}>
      <Upload {...props} />
    </Provider>,
  );
  return { store, ...view };
}

const chooser = () => document.querySelector('input[type="file"]') as HTMLInputElement;
const choose = (file: File) => fireEvent.change(chooser(), { target: { files: [file] } });
const png = (size: number, name = 'logo.png') => new File([new Uint8Array(size)], name, { type: 'image/png' });

function answerWith(status: number, body: unknown) {
  const fetchMock = vi.fn(async () => new Response(JSON.stringify(body), { status }));
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

describe('Upload', () => {
  it.each([
    [2_097_151, null],
    [2_097_152, 'Image is too large.'],
  ])('a .png of %i bytes: %s', async (size, notice) => {
    const fetchMock = answerWith(200, { link: LINK });
    const { store } = renderUpload({ enableCrop: false, folder: 'logos' });
    choose(png(size));
    if (notice) {
      expect(store.getState().notification).toMatchObject({ result: 'error', message: notice });
      expect(fetchMock).not.toHaveBeenCalled();
    } else {
      await screen.findByRole('img');
      expect(fetchMock).toHaveBeenCalledTimes(1);
    }
  });

  it('refuses a file named .PNG and resets the chooser so the same file can be chosen again', () => {
    const { store } = renderUpload({ enableCrop: false });
    choose(png(10, 'LOGO.PNG'));
    expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Select a valid image.' });
    expect(chooser().value).toBe('');
  });

  it('uploads online with the folder and bearer token, and an uncontrolled picker empties itself after Add', async () => {
    const fetchMock = answerWith(200, { link: LINK });
    const addHandler = vi.fn();
    renderUpload({ enableCrop: false, folder: 'logos', addHandler });
    choose(png(100));
    expect(await screen.findByRole('img')).toHaveProperty('src', LINK);
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/image$/);
    expect((init.body as FormData).get('folder')).toBe('logos');
    expect(init.headers).toEqual({ Authorization: 'Bearer tok' });

    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(addHandler).toHaveBeenCalledWith(LINK);
    expect(screen.getByText('Image will appear here')).toBeTruthy();
    expect(screen.getByText('Image (Must be less than 2mb)')).toBeTruthy();
  });

  it.each([
    [
      'a refusal',
      415,
      { message: 'The file is not a PNG, JPEG or WebP picture.' },
      'The file is not a PNG, JPEG or WebP picture.',
    ],
    ['a 200 answer without a link', 200, {}, 'Something went wrong'],
  ])('after %s shows the notice and asks for another picture', async (_, status, body, notice) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    answerWith(status, body);
    const addHandler = vi.fn();
    const { store } = renderUpload({ enableCrop: false, addHandler });
    choose(png(100));
    expect(await screen.findByText('Select another image and try again or reopen page')).toBeTruthy();
    expect(store.getState().notification).toMatchObject({ result: 'error', message: notice });
    expect(screen.queryByRole('button', { name: 'Add' })).toBeNull();
    expect(addHandler).not.toHaveBeenCalled();
  });

  it('keeps the picture offline under a local key and previews it from the store', async () => {
    const fetchMock = answerWith(200, { link: LINK });
    const addHandler = vi.fn();
    const { store } = renderUpload({ enableCrop: false, isOnline: false, folder: 'students', addHandler });
    expect(screen.getByText('Offline — images will be uploaded automatically when back online')).toBeTruthy();
    choose(png(100));
    expect((await screen.findByRole('img')).getAttribute('src')).toMatch(/^blob:test\//);
    expect(store.getState().notification).toMatchObject({
      result: 'info',
      message: "You're offline — image saved locally and will be uploaded when back online.",
    });
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(addHandler.mock.calls[0][0]).toMatch(/^local_img_/);
    expect(fetchMock).not.toHaveBeenCalled();
    const [kept] = await listOfflineImages();
    expect(kept).toMatchObject({ key: addHandler.mock.calls[0][0], folder: 'students' });
  });

  it('keeps the picture offline when the upload never reaches the server, though the flag still said online', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const fetchMock = vi.fn(async () => Promise.reject(new TypeError('Failed to fetch')));
    vi.stubGlobal('fetch', fetchMock);
    const addHandler = vi.fn();
    const { store } = renderUpload({ enableCrop: false, folder: 'students', addHandler });
    choose(png(100));
    expect((await screen.findByRole('img')).getAttribute('src')).toMatch(/^blob:test\//);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(store.getState().notification).toMatchObject({
      result: 'info',
      message: "You're offline — image saved locally and will be uploaded when back online.",
    });
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(addHandler.mock.calls[0][0]).toMatch(/^local_img_/);
    expect(await listOfflineImages()).toHaveLength(1);
  });

  it('shows the value a screen passes as added, and Remove clears it and tells the screen', async () => {
    const cancelHandler = vi.fn();
    renderUpload({ image: LINK, cancelHandler });
    expect(screen.getByRole('img')).toHaveProperty('src', LINK);
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(cancelHandler).toHaveBeenCalled();
    expect(screen.getByText('Image will appear here')).toBeTruthy();
  });

  it('opens the crop dialog on a chosen file, and Cancel leaves nothing stored', async () => {
    const fetchMock = answerWith(200, { link: LINK });
    renderUpload({});
    choose(png(100));
    expect(screen.getByRole('dialog', { name: 'Crop image' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Free' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('button', { name: 'Crop & Save' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('hands a typed address that loads to the screen', async () => {
    const addHandler = vi.fn();
    renderUpload({ allowUrl: true, addHandler });
    fireEvent.click(screen.getByRole('button', { name: 'URL' }));
    fireEvent.change(screen.getByPlaceholderText('Image url'), { target: { value: 'http://x.test/a.png' } });
    const img = document.querySelector('img')!;
    fireEvent.error(img);
    expect(screen.getByText('Image does not exist. Check the url.')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('Image url'), { target: { value: 'http://x.test/b.png' } });
    fireEvent.load(document.querySelector('img')!);
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(addHandler).toHaveBeenCalledWith('http://x.test/b.png');
  });
});
