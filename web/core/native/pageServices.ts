/**
 * Page behaviour the shell's services add, installed once when the page runs
 * inside the shell (desktop window or loopback host):
 *
 * - Links meant for a new window (target "_blank", or clicked with Ctrl or
 *   Shift) whose address is http, https, mailto or tel open in the desktop's
 *   default program instead of inside the web view. A plain link to such an
 *   address elsewhere (one in a rich-text note, say) never takes the page away
 *   from the app: the shell asks the user, then opens it the same way. The
 *   desktop window holds to this for every navigation on its own; in a
 *   browser this handler is what keeps the page.
 * - The standard `Notification` interface shows desktop notifications through
 *   the notification service. Its permission reads "denied" until the page
 *   asks for it, then what the service answered.
 *
 * `alert` and `confirm` are left to the web view's own dialogs: they stay
 * synchronous, so `confirm` keeps answering true or false to its caller.
 */

export type InvokeFn = <T = unknown>(cmd: string, args?: Record<string, unknown>) => Promise<T>;

const OPENABLE_PROTOCOLS = new Set(['http:', 'https:', 'mailto:', 'tel:']);

function anchorOf(event: MouseEvent): HTMLAnchorElement | null {
  for (const node of event.composedPath()) {
    if (node instanceof Element && node.tagName === 'A' && (node as HTMLAnchorElement).href)
      return node as HTMLAnchorElement;
  }
  return null;
}

/** Opens new-window links in the desktop's default program. */
export function installLinkOpener(win: Window, invoke: InvokeFn): void {
  // On the window, in the bubbling phase: the page's own handlers have run
  // by then, and a click they handled is left alone.
  win.addEventListener('click', (event: MouseEvent) => {
    if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) return;
    const anchor = anchorOf(event);
    if (!anchor) return;
    let address: URL;
    try {
      address = new URL(anchor.href);
    } catch {
      return;
    }
    if (!OPENABLE_PROTOCOLS.has(address.protocol)) return;
    const newWindow = anchor.target === '_blank' || event.ctrlKey || event.shiftKey;
    if (!newWindow && address.origin === win.location.origin) return;
    event.preventDefault();
    const args = newWindow ? { url: anchor.href } : { url: anchor.href, confirm: true };
    invoke('plugin:opener|open_url', args).catch((err) => console.error('[opener] could not open link:', err));
  });
}

type Permission = 'default' | 'denied' | 'granted';

/** Replaces the page's `Notification` with one that reaches the desktop. */
export function installNotification(win: Window, invoke: InvokeFn): void {
  let permission: Permission = 'denied';

  class ShellNotification extends EventTarget {
    static get permission(): Permission {
      return permission;
    }

    static async requestPermission(callback?: (p: Permission) => void): Promise<Permission> {
      const answer = await invoke<string>('plugin:notification|request_permission');
      permission = answer === 'granted' || answer === 'denied' ? answer : 'default';
      callback?.(permission);
      return permission;
    }

    static readonly maxActions = 0;

    readonly title: string;
    readonly body: string;
    readonly tag: string;
    readonly icon: string;
    readonly data: unknown;
    onshow: ((ev: Event) => void) | null = null;
    onerror: ((ev: Event) => void) | null = null;
    onclick: ((ev: Event) => void) | null = null;
    onclose: ((ev: Event) => void) | null = null;

    constructor(title: string, options: NotificationOptions = {}) {
      super();
      this.title = String(title);
      this.body = options.body ?? '';
      this.tag = options.tag ?? '';
      this.icon = options.icon ?? '';
      this.data = options.data ?? null;
      const sent: Record<string, unknown> = { title: this.title, body: this.body };
      if (this.tag) sent.tag = this.tag;
      if (this.icon) sent.icon = this.icon;
      invoke('plugin:notification|notify', { options: sent }).then(
        () => this.fire('show'),
        (err) => {
          console.error('[notification] could not show:', err);
          this.fire('error');
        },
      );
    }

    close(): void {
      this.fire('close');
    }

    private fire(type: 'show' | 'error' | 'close'): void {
      const ev = new Event(type);
      this.dispatchEvent(ev);
      this[`on${type}`]?.(ev);
    }
  }

  Object.defineProperty(win, 'Notification', { value: ShellNotification, configurable: true, writable: true });
}

/** Installs every replacement above. */
export function installPageServices(win: Window, invoke: InvokeFn): void {
  installLinkOpener(win, invoke);
  installNotification(win, invoke);
}
