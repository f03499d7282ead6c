/** The address a classroom screen opens: its key is the last path segment. */
export const kioskPath = (deviceKey: string): string => `/kiosk/class/${encodeURIComponent(deviceKey)}`;
